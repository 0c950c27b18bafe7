#include "app/korvane.h"
#include "app/startup.h"
#include "charts/chartfit.h"
#include "charts/painter.h"
#include "fixturedatabase.h"
#include "korvaneaccess.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QMargins>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

// Run on a real X server with a window manager (see xvfb-openbox.sh): one start per process,
// since whether the window system's resize events overtake each other differs from start to start.

namespace {

template <typename Reply> std::unique_ptr<Reply, decltype(&std::free)> owned(Reply *reply)
{
    return {reply, &std::free};
}

// The X server's own view of a top-level window: its size, and the frame the window manager
// put around it in root coordinates with the decorations it announced.
struct ServerGeometry
{
    QSize client;
    QRect frame;
    QMargins frameExtents;

    // The window manager has finished a change: the frame holds the client and its decorations.
    bool framed() const
    {
        return !client.isEmpty() && frame.size() == client.grownBy(frameExtents);
    }
};

ServerGeometry serverGeometry(WId window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return {};
    xcb_connection_t *connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window);
    const auto tree =
        owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr));
    static const char extentsName[] = "_NET_FRAME_EXTENTS";
    const auto extentsAtom = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, sizeof extentsName - 1, extentsName),
        nullptr));
    if (!tree || !extentsAtom)
        return {};
    const xcb_window_t frameId = tree->parent == tree->root ? id : tree->parent;
    // Sent together, so that the answers describe one moment as nearly as the server allows.
    const auto clientCookie = xcb_get_geometry(connection, id);
    const auto frameCookie = xcb_get_geometry(connection, frameId);
    const auto extentsCookie =
        xcb_get_property(connection, false, id, extentsAtom->atom, XCB_ATOM_CARDINAL, 0, 4);
    const auto client = owned(xcb_get_geometry_reply(connection, clientCookie, nullptr));
    const auto frame = owned(xcb_get_geometry_reply(connection, frameCookie, nullptr));
    const auto extents = owned(xcb_get_property_reply(connection, extentsCookie, nullptr));
    if (!client || !frame || !extents)
        return {};
    QMargins frameExtents;
    if (xcb_get_property_value_length(extents.get()) == 4 * sizeof(std::uint32_t)) {
        const auto *value =
            static_cast<const std::uint32_t *>(xcb_get_property_value(extents.get()));
        frameExtents = QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
    }
    return {QSize(client->width, client->height),
            QRect(frame->x, frame->y, frame->width, frame->height), frameExtents};
}

enum class Step
{
    Start,
    Unmaximize,
    Resize,
    Maximize
};

const QSize resizedSize(800, 500);

// Where a chart's full-size drawing puts ink, from its origin.
QSize fullInk(const Painter &chart)
{
    const ChartPicture picture = chart.picture();
    QImage image(picture.size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(chart.font());
    picture.draw(painter, ChartSurface::Pixels);
    painter.end();
    return inkSize(image, qRgb(255, 255, 255));
}

// Records whose values spread the charts' labels over their whole width.
QList<FallRecord> spreadRecords()
{
    QList<FallRecord> records(40);
    for (int i = 0; i < records.size(); ++i) {
        records[i].fallId = i + 1;
        records[i].verticalVelocity = -0.1 * i;
        records[i].resultantVelocity = 0.1 * i;
        records[i].verticalAcceleration = -15.0 * i;
        records[i].resultantAcceleration = 15.0 * i;
        records[i].bodyAxisAngle = 4.5 * i;
        records[i].headAngle = 180 - 4.5 * i;
    }
    return records;
}

} // namespace

class tst_MaximizedWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void splitterCoversTheWindow_data();
    void splitterCoversTheWindow();
    void chartsAndPanelShowWhole();

private:
    // The window manager has done the step and the widget knows the size the server gave it.
    bool settled(Step step) const;

    QTemporaryDir dir;
    std::unique_ptr<Korvane> window;
    // The size the window had before it was maximized, which un-maximizing gives back.
    QSize normalSize;
};

void tst_MaximizedWindow::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    restrictPluginPathToExecutableFolder(*qApp);
    QVERIFY(dir.isValid());
    QVERIFY(QDir::setCurrent(dir.path()));
    QVERIFY(writeFallDatabase("Korvane.db", spreadRecords()));
    window = std::make_unique<Korvane>();
    QVERIFY(showMainWindow(*window));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

bool tst_MaximizedWindow::settled(Step step) const
{
    // The server counts device pixels, the widgets logical ones (QT_SCALE_FACTOR): the same up
    // to rounding; at scale 1, exactly the same.
    const qreal ratio = window->devicePixelRatio();
    const auto same = [ratio](int logical, int device) {
        return std::abs(logical * ratio - device) < ratio;
    };
    const auto sameRect = [same](QRect logical, QRect device) {
        return same(logical.x(), device.x()) && same(logical.y(), device.y()) &&
               same(logical.width(), device.width()) && same(logical.height(), device.height());
    };
    const ServerGeometry server = serverGeometry(window->winId());
    if (!server.framed() || !same(window->width(), server.client.width()) ||
        !same(window->height(), server.client.height()))
        return false;
    const bool maximized = window->windowState() & Qt::WindowMaximized;
    switch (step) {
    case Step::Start:
    case Step::Maximize:
        return maximized && sameRect(window->screen()->availableGeometry(), server.frame);
    case Step::Unmaximize:
        return !maximized && server.client == normalSize;
    case Step::Resize:
        return server.client == resizedSize;
    }
    return false;
}

void tst_MaximizedWindow::splitterCoversTheWindow_data()
{
    // The rows run in this order on the one window.
    QTest::addColumn<Step>("step");
    QTest::newRow("maximized start") << Step::Start;
    QTest::newRow("un-maximized") << Step::Unmaximize;
    QTest::newRow("resized") << Step::Resize;
    QTest::newRow("re-maximized") << Step::Maximize;
}

void tst_MaximizedWindow::splitterCoversTheWindow()
{
    QFETCH(Step, step);
    switch (step) {
    case Step::Start:
        break;
    case Step::Unmaximize:
        normalSize = window->normalGeometry().size();
        window->showNormal();
        break;
    case Step::Resize:
        window->resize(resizedSize);
        break;
    case Step::Maximize:
        window->showMaximized();
        break;
    }
    // Not QTRY: it gives up at once in every row after a failed one.
    QVERIFY2(QTest::qWaitFor([this, step] { return settled(step); }),
             "the window manager did not finish the step");
    QCoreApplication::processEvents();
    const QSize serverSize = serverGeometry(window->winId()).client;
    QCOMPARE(window->size(), serverSize);
    QCOMPARE(KorvaneAccess(*window).mainSplitter()->geometry(), QRect(QPoint(0, 0), serverSize));
}

// Run at screen scales (QT_SCALE_FACTOR) too: each chart's visible rectangle on the screen holds
// all of its ink, and the search panel shows every control without scrolling sideways.
void tst_MaximizedWindow::chartsAndPanelShowWhole()
{
    QVERIFY2(QTest::qWaitFor([this] { return settled(Step::Start); }),
             "the window manager did not maximize the window");
    QCoreApplication::processEvents();
    const KorvaneAccess internals(*window);
    const QString screen = QStringLiteral("%1x%2 at %3")
                               .arg(window->screen()->size().width())
                               .arg(window->screen()->size().height())
                               .arg(window->devicePixelRatio());
    const QImage shot = window->screen()
                            ->grabWindow(window->winId())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    const double ratio = window->devicePixelRatio();
    for (Painter *chart :
         {internals.velocityChart(), internals.accelerationChart(), internals.angleChart()}) {
        const QSize ink = fullInk(*chart);
        const double scale = chart->fit().scale;
        const QRect shownInk(0, 0, int(std::ceil(ink.width() * scale - 1e-9)),
                             int(std::ceil(ink.height() * scale - 1e-9)));
        const QRect visible = chart->visibleRegion().boundingRect();
        qInfo("%s: %s visible %dx%d, ink %dx%d drawn at %.3f", qPrintable(screen),
              qPrintable(chart->texts().title), visible.width(), visible.height(), ink.width(),
              ink.height(), scale);
        QVERIFY2(visible.contains(shownInk), qPrintable(chart->texts().title));
        // On the screen, the ink within the visible rectangle reaches as far as the drawing's.
        const QRect onScreen(chart->mapTo(window.get(), visible.topLeft()) * ratio,
                             visible.size() * ratio);
        const QSize seen = inkSize(shot.copy(onScreen), qRgb(255, 255, 255));
        QVERIFY2(std::abs(seen.width() - shownInk.width() * ratio) <= 2 * ratio &&
                     std::abs(seen.height() - shownInk.height() * ratio) <= 2 * ratio,
                 qPrintable(QStringLiteral("%1: %2x%3 on the screen")
                                .arg(chart->texts().title)
                                .arg(seen.width())
                                .arg(seen.height())));
    }
    QScrollArea *panel = internals.panelScrollArea();
    QVERIFY(!panel->horizontalScrollBar()->isVisible());
    QComboBox *foot = internals.footCombo();
    const QRect footInView(foot->mapTo(panel->viewport(), QPoint(0, 0)), foot->size());
    QVERIFY(footInView.right() <= panel->viewport()->rect().right());
    internals.handCombo()->setFocus();
    QTRY_VERIFY(internals.handCombo()->hasFocus());
    QTest::keyClick(internals.handCombo(), Qt::Key_Tab);
    QTRY_VERIFY(foot->hasFocus());
    QCOMPARE(panel->horizontalScrollBar()->value(), 0);
}

QTEST_MAIN(tst_MaximizedWindow)
#include "tst_maximizedwindow.moc"

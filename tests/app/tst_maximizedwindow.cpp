#include "app/korvane.h"
#include "app/startup.h"
#include "fixturedatabase.h"
#include "korvaneaccess.h"

#include <QDir>
#include <QMargins>
#include <QScreen>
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

} // namespace

class tst_MaximizedWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void splitterCoversTheWindow_data();
    void splitterCoversTheWindow();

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
    QVERIFY(writeFallDatabase("Korvane.db", QList<FallRecord>(3)));
    window = std::make_unique<Korvane>();
    QVERIFY(showMainWindow(*window));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

bool tst_MaximizedWindow::settled(Step step) const
{
    const ServerGeometry server = serverGeometry(window->winId());
    if (!server.framed() || window->size() != server.client)
        return false;
    const bool maximized = window->windowState() & Qt::WindowMaximized;
    switch (step) {
    case Step::Start:
    case Step::Maximize:
        return maximized && server.frame == window->screen()->availableGeometry();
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

QTEST_MAIN(tst_MaximizedWindow)
#include "tst_maximizedwindow.moc"

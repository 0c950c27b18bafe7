#include "app/korvane.h"
#include "app/startup.h"
#include "fixturedatabase.h"

#include <QDir>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

// Run on a real X server with a window manager (see xvfb-openbox.sh): one start per process,
// since whether the window system's resize events overtake each other differs from start to start.

namespace {

template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

// The X server's own view of a top-level window: its size and the frame the window manager
// put around it, in root coordinates.
struct ServerGeometry
{
    QSize client;
    QRect frame;
};

ServerGeometry serverGeometry(WId window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return {};
    xcb_connection_t *connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window);
    const ReplyPointer<xcb_get_geometry_reply_t> client(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    const ReplyPointer<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr), &std::free);
    if (!client || !tree)
        return {};
    const xcb_window_t frameId = tree->parent == tree->root ? id : tree->parent;
    const ReplyPointer<xcb_get_geometry_reply_t> frame(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frameId), nullptr),
        &std::free);
    if (!frame)
        return {};
    return {QSize(client->width, client->height),
            QRect(frame->x, frame->y, frame->width, frame->height)};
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
    if (server.client.isEmpty() || window->size() != server.client)
        return false;
    const bool framesTheWorkArea = server.frame == window->screen()->availableGeometry();
    switch (step) {
    case Step::Start:
    case Step::Maximize:
        return framesTheWorkArea && (window->windowState() & Qt::WindowMaximized);
    case Step::Unmaximize:
        return !framesTheWorkArea && !(window->windowState() & Qt::WindowMaximized);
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
    QCOMPARE(window->mainSplitter->geometry(), QRect(QPoint(0, 0), serverSize));
}

QTEST_MAIN(tst_MaximizedWindow)
#include "tst_maximizedwindow.moc"

/*
 * Gets screen pictures two ways. On the xcb platform it grabs the root window through Qt, and it
 * asks the X server over Qt's own xcb connection which top-level window holds the pointer.
 * Otherwise ShotFromPortal subscribes to the portal's Response on a request path built from its
 * bus name and a random token. It then calls Screenshot and waits in a local event loop until
 * PortalAnswer reports or the patience timer fires.
 */
#include "common/ScreenGrab.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

namespace dotsmith::ui {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
// An interactive portal waits on the user; one that answers nothing at all
// is given up after this.
constexpr int kPortalPatienceMs = 5 * 60 * 1000;

// Null off the xcb platform or when Qt offers no X11 interface; callers take null as no X server.
xcb_connection_t* XConnection() {
    if (!OnXServer()) return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// xcb replies are allocated by xcb and must be freed by the caller with free; this frees them on
// every return path.
template <typename T>
using XReply = std::unique_ptr<T, decltype(&std::free)>;

// What the portal's request object says once the user has chosen.
class PortalAnswer : public QObject {
    Q_OBJECT
public:
    std::optional<QString> picture;
    // Left as the timeout text unless Response replaces it, so a wait ended by the timer reports
    // that no answer came.
    QString refusal = tr("the screenshot portal did not answer");

public slots:
    void Response(uint response, const QVariantMap& results) {
        const QUrl uri(results.value(QStringLiteral("uri")).toString());
        // Response 0 is success and 1 a user cancel; a success whose uri is not a local file is
        // treated as refused.
        if (response == 0 && uri.isLocalFile()) {
            picture = uri.toLocalFile();
        } else {
            refusal = response == 1 ? tr("the screenshot was cancelled") : tr("the screenshot portal refused");
        }
        emit answered();
    }

signals:
    void answered();
};

}  // namespace

bool OnXServer() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

QRect WholeScreenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}

std::optional<QImage> GrabFromXServer(const QRect& area) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!OnXServer() || !screen || area.isEmpty()) return std::nullopt;
    // Window 0 is the root window, read in the screen's own coordinates.
    const QPoint offset = area.topLeft() - screen->geometry().topLeft();
    const QPixmap shot = screen->grabWindow(0, offset.x(), offset.y(), area.width(), area.height());
    if (shot.isNull()) return std::nullopt;
    return shot.toImage();
}

std::optional<QRect> WindowUnderPointer() {
    xcb_connection_t* connection = XConnection();
    if (!connection) return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const XReply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr), &std::free);
    // child is the root's direct child holding the pointer; XCB_NONE means the pointer is over the
    // root itself.
    if (!pointer || pointer->child == XCB_NONE) return std::nullopt;
    // A child of the root: with a window manager, the frame around the window.
    const XReply<xcb_get_geometry_reply_t> frame(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, pointer->child), nullptr), &std::free);
    if (!frame) return std::nullopt;
    const int border = frame->border_width;
    // The geometry's size leaves out the border, so it is added on each side: 800x600 with border
    // 1 gives 802x602.
    return QRect(frame->x, frame->y, frame->width + 2 * border, frame->height + 2 * border);
}

std::optional<QString> ShotFromPortal(bool interactive, QString* failure) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kPortalService).value()) {
        // A portal not yet running is started by the bus on the first call.
        if (!bus.isConnected() || !bus.interface() ||
            !bus.interface()->activatableServiceNames().value().contains(kPortalService)) {
            *failure = QObject::tr("no desktop screenshot portal runs");
            return std::nullopt;
        }
    }
    // The portal answers on a request object whose path follows from our
    // name and a token of our choosing: listen there before asking.
    const QString token = QStringLiteral("dotsmith%1").arg(QRandomGenerator::global()->generate());
    // The request path uses the unique bus name without its colon and with dots as underscores, so
    // ":1.42" becomes "1_42".
    QString sender = bus.baseService().mid(1);
    sender.replace('.', '_');
    const QString requestPath = QStringLiteral("%1/request/%2/%3").arg(kPortalPath, sender, token);

    PortalAnswer answer;
    // Subscribing before the call means a Response sent right after Screenshot returns cannot be
    // missed.
    if (!bus.connect(kPortalService, requestPath, QStringLiteral("org.freedesktop.portal.Request"),
                     QStringLiteral("Response"), &answer, SLOT(Response(uint, QVariantMap)))) {
        *failure = QObject::tr("the screenshot portal cannot be listened to");
        return std::nullopt;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                       QStringLiteral("org.freedesktop.portal.Screenshot"),
                                                       QStringLiteral("Screenshot"));
    call << QString() << QVariantMap{{QStringLiteral("handle_token"), token},
                                     {QStringLiteral("interactive"), interactive},
                                     {QStringLiteral("modal"), true}};
    // A blocking call that returns the request handle; an error reply ends here without waiting.
    const QDBusReply<QDBusObjectPath> asked = bus.call(call);
    if (!asked.isValid()) {
        *failure = QObject::tr("the screenshot portal answered: %1").arg(asked.error().message());
        return std::nullopt;
    }
    QEventLoop wait;
    QObject::connect(&answer, &PortalAnswer::answered, &wait, &QEventLoop::quit);
    QTimer::singleShot(kPortalPatienceMs, &wait, &QEventLoop::quit);
    wait.exec();
    if (!answer.picture) *failure = answer.refusal;
    return answer.picture;
}

}  // namespace dotsmith::ui

#include "ScreenGrab.moc"

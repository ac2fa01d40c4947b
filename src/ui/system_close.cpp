/*
 * Watches the application's X11 events for a request to close one window and turns it into close()
 * while a modal dialog is up. The relay is a native event filter that the window owns: it
 * registers in its constructor, unregisters in its destructor and lets every event through except
 * the request it relays.
 */
#include "ui/system_close.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#ifdef VEXMAL_HAVE_XCB
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace vexmal::ui {

#ifdef VEXMAL_HAVE_XCB
namespace {

// Waits for the server's answer and yields XCB_ATOM_NONE on failure. The 0 asks the server to
// create the name if it is new. xcb allocates the reply with malloc, hence the free.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

class CloseRequestRelay : public QObject, public QAbstractNativeEventFilter {
  public:
    CloseRequestRelay(QWidget& window, xcb_connection_t* connection)
        : QObject(&window),
          window_(&window),
          protocols_(InternAtom(connection, "WM_PROTOCOLS")),
          deleteWindow_(InternAtom(connection, "WM_DELETE_WINDOW")) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~CloseRequestRelay() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || window_.isNull()) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client, so a sent client message arrives as
        // 161 and the mask brings it back to 33.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* request = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // The filter sees messages for all windows, and WM_PROTOCOLS also carries other requests,
        // so both the first data word and the window must match. Format 32 is what makes data32
        // the right view of the data.
        if (request->format != 32 || request->type != protocols_ ||
            request->data.data32[0] != deleteWindow_ ||
            request->window != static_cast<xcb_window_t>(window_->winId())) {
            return false;
        }
        if (QGuiApplication::modalWindow() == nullptr) return false;
        // Closed from the event loop, not from inside the platform's event reading.
        QTimer::singleShot(0, window_.data(), [window = window_] {
            // The window may be destroyed before the timer fires; the copied QPointer is null
            // then.
            if (!window.isNull()) window->close();
        });
        return true;
    }

  private:
    QPointer<QWidget> window_;
    xcb_atom_t protocols_;
    xcb_atom_t deleteWindow_;
};

}  // namespace

void AcceptSystemCloseWhileBlocked(QWidget& window) {
    // Null when Qt runs on another platform plugin, such as Wayland, even in a build with xcb.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    new CloseRequestRelay(window, x11->connection());  // owned by the window
}
#else
void AcceptSystemCloseWhileBlocked(QWidget&) {}
#endif

}  // namespace vexmal::ui

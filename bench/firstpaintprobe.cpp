#include "firstpaintsignal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QtGui/qpa/qplatformnativeinterface.h>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>
#include <xcb/xcb.h>

struct wl_display;
struct wl_event_queue;

// Linked into the bench builds of the Qt programs only: it hooks itself in when the application
// object is made, so the program's own code stays as shipped.
namespace {

// A round trip to the compositor on a queue of its own, so that none of Qt's own events is
// dispatched from here. Qt's Wayland plugin has loaded libwayland-client already: its functions
// are looked up rather than linked, so that the X11 programs load nothing more at exec.
bool syncWithCompositor()
{
    auto* display = static_cast<wl_display*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (display == nullptr || library == nullptr)
        return false;
    using CreateQueue = wl_event_queue* (*)(wl_display*);
    using RoundTrip = int (*)(wl_display*, wl_event_queue*);
    using DestroyQueue = void (*)(wl_event_queue*);
    const auto createQueue
        = reinterpret_cast<CreateQueue>(dlsym(library, "wl_display_create_queue"));
    const auto roundTrip
        = reinterpret_cast<RoundTrip>(dlsym(library, "wl_display_roundtrip_queue"));
    const auto destroyQueue
        = reinterpret_cast<DestroyQueue>(dlsym(library, "wl_event_queue_destroy"));
    bool synced = false;
    if (createQueue != nullptr && roundTrip != nullptr && destroyQueue != nullptr) {
        wl_event_queue* queue = createQueue(display);
        synced = queue != nullptr && roundTrip(display, queue) >= 0;
        if (queue != nullptr)
            destroyQueue(queue);
    }
    dlclose(library);
    return synced;
}

// A round trip: the server answers only after it has handled every request sent before, the
// image of the first frame among them (on Wayland, the commit of its buffer). Other platforms
// have no server to wait for.
void syncWithServer()
{
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* connection = x11->connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    } else if (QGuiApplication::platformName() == QLatin1String("wayland")
        && !syncWithCompositor()) {
        // A paint time without the round trip would not be comparable with the others.
        qFatal("first paint probe: no round trip to the Wayland compositor");
    }
}

class FirstPaintProbe : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !shown && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            shown = true;
            bench::markStartupPhase("shown");
        } else if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            bench::markStartupPhase("painting");
            qApp->removeEventFilter(this);
            // The widgets of one repaint pass all paint before the backing store is flushed to
            // the window; a queued call runs once that flush has been sent.
            QTimer::singleShot(0, this, [this] {
                syncWithServer();
                bench::signalFirstPaint();
                // Profiles of the start-up end here, with nothing after the first paint in them.
                if (std::getenv("ZODDLE_EXIT_AT_FIRST_PAINT") != nullptr)
                    _exit(0);
                deleteLater();
            });
        }
        return false;
    }

private:
    bool shown = false;
};

// Before main: the libraries are loaded and linked, and their initialisers have run.
[[maybe_unused]] const bool linkedMarked = [] {
    bench::markStartupPhase("linked");
    return true;
}();

void installFirstPaintProbe()
{
    bench::markStartupPhase("application");
    qApp->installEventFilter(new FirstPaintProbe(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstPaintProbe)

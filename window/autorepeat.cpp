#include "window/autorepeat.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <dlfcn.h>

namespace window {

void enableDetectableAutoRepeat()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->display() == nullptr)
        return;
    // Looked up in the Xlib that Qt's X11 plugin has loaded already, not linked: linking it would
    // put Xlib into every symbol lookup at start-up, and load it under Wayland too, for this one
    // call.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr)
        return;
    if (auto* setDetectable = reinterpret_cast<decltype(&XkbSetDetectableAutoRepeat)>(
            dlsym(xlib, "XkbSetDetectableAutoRepeat")))
        setDetectable(x11->display(), True, nullptr);
    dlclose(xlib);
}

} // namespace window

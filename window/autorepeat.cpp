#include "window/autorepeat.h"

#include "window/xcbxkb.h"

#include <QGuiApplication>

#include <dlfcn.h>

namespace window {

namespace {

// The XCB libraries that Qt's X11 plugin has loaded already, looked up rather than linked: linking
// them would put them into every symbol lookup at start-up, and load them under Wayland too.
class LoadedLibrary
{
public:
    explicit LoadedLibrary(const char* name)
        : handle(dlopen(name, RTLD_LAZY | RTLD_NOLOAD))
    { }
    ~LoadedLibrary()
    {
        if (handle != nullptr)
            dlclose(handle);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    template <typename Symbol> Symbol* find(const char* name) const
    {
        return handle != nullptr ? reinterpret_cast<Symbol*>(dlsym(handle, name)) : nullptr;
    }

private:
    void* handle;
};

} // namespace

void enableDetectableAutoRepeat()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return;
    const LoadedLibrary xcb("libxcb.so.1");
    const LoadedLibrary xkb("libxcb-xkb.so.1");
    const auto extensionData = xcb.find<decltype(xcb_get_extension_data)>("xcb_get_extension_data");
    const auto discardReply = xcb.find<decltype(xcb_discard_reply)>("xcb_discard_reply");
    auto* const xkbExtension = xkb.find<xcb_extension_t>("xcb_xkb_id");
    const auto setPerClientFlags = xkb.find<decltype(xcb_xkb_per_client_flags_unchecked)>(
        "xcb_xkb_per_client_flags_unchecked");
    if (extensionData == nullptr || discardReply == nullptr || xkbExtension == nullptr
        || setPerClientFlags == nullptr)
        return;
    // Qt has asked about XKB and switched it on for its connection, so neither costs a round trip.
    const xcb_query_extension_reply_t* xkbPresent = extensionData(connection, xkbExtension);
    if (xkbPresent == nullptr || !xkbPresent->present)
        return;
    // The request leaves with Qt's next ones; its reply tells the game nothing it needs and is
    // dropped unread, so the start-up does not wait for the X server.
    constexpr uint32_t detectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const xcb_xkb_per_client_flags_cookie_t request
        = setPerClientFlags(connection, XCB_XKB_ID_USE_CORE_KBD, detectable, detectable, 0, 0, 0);
    discardReply(connection, request.sequence);
}

} // namespace window

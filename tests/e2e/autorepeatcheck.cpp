// Tells whether the X server sends this program's connection detectable auto-repeat, before and
// after the window's call that switches it on: "before=0 after=1" where the call works. A client
// can ask the server only about its own connection, so the end-to-end suite runs this in place
// of the game.

#include "window/autorepeat.h"
#include "window/xcbxkb.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// -1 when the server cannot answer.
int detectableAutoRepeat(xcb_connection_t* connection)
{
    // Changing no flag answers with the flags as they are.
    const auto request
        = xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 0, 0, 0);
    xcb_xkb_per_client_flags_reply_t* reply
        = xcb_xkb_per_client_flags_reply(connection, request, nullptr);
    const int detectable = reply == nullptr
        ? -1
        : (reply->value & XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT) != 0;
    std::free(reply);
    return detectable;
}

} // namespace

int main(int argc, char* argv[])
{
    const QGuiApplication application(argc, argv);
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        std::fputs("autorepeatcheck: not on X11\n", stderr);
        return 2;
    }
    const int before = detectableAutoRepeat(x11->connection());
    window::enableDetectableAutoRepeat();
    const int after = detectableAutoRepeat(x11->connection());
    std::printf("before=%d after=%d\n", before, after);
    return 0;
}

#pragma once

namespace waylandnogl {

// On Wayland, has Qt draw the game's windows through the client-buffer integration of this
// folder, which sets up no GL; unless the player has chosen an integration of their own
// (QT_WAYLAND_CLIENT_BUFFER_INTEGRATION), or the plugin is not where the build put it, or Qt is
// not the one it was built against. Called once the application object exists (Qt has chosen
// its platform) and before the first window is made (Qt has chosen no integration yet).
void selectNoGlBuffers();

} // namespace waylandnogl

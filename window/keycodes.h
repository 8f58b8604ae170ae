#pragma once

#include "bout/boutrules.h"

#include <cstdint>

namespace window {

// Windows-style virtual-key codes the window itself relies on.
inline constexpr bout::KeyCode KeyTab = 9;
inline constexpr bout::KeyCode KeyShift = 16;
inline constexpr bout::KeyCode KeyControl = 17;
inline constexpr bout::KeyCode KeyAlt = 18;
// Windows' code for a key it has no code of its own for.
inline constexpr bout::KeyCode KeyUnknown = 0xFF;

// What a key is as the active keyboard layout makes it: its virtual-key code, and the bits of
// the modifier byte it holds while it is down (0 for a key that is no Shift, Ctrl or Alt).
struct KeyIdentity
{
    bout::KeyCode code = KeyUnknown;
    bout::TShiftState modifier = 0;
};

// Names a key from what the platform tells of it: the X keysym the layout gives it (the same on
// X11 and Wayland), its place as an X keycode (evdev numbering + 8), and the toolkit's key value.
// The keysym decides where it names a key whatever the level (letters, digits, F5, the
// modifiers); otherwise the place decides the code, as on a US keyboard. Where neither names a
// key the table knows (platforms without native codes give 0), the toolkit's key value stands in.
KeyIdentity identifyKey(std::uint32_t keysym, std::uint32_t place, int qtKey);

} // namespace window

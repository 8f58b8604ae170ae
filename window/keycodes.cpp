#include "window/keycodes.h"

#include <Qt>

#include <X11/keysym.h>

#include <algorithm>
#include <iterator>

namespace window {

namespace {

using bout::KeyCode;
using bout::TShiftState;

constexpr TShiftState Shift = bout::ShiftHeld;
constexpr TShiftState Ctrl = bout::CtrlHeld;
constexpr TShiftState Alt = bout::AltHeld;

// One key: the keysym that names it on any layout and at any level (0 where the keysym changes
// with Shift or the layout, as for punctuation), its place on a standard PC keyboard (0 where it
// has none of its own), the toolkit's key value, its virtual-key code and its modifier bits.
struct KeyRow
{
    std::uint32_t keysym;
    std::uint32_t place;
    int qtKey;
    KeyCode code;
    TShiftState modifier = 0;
};

// Letters are listed by their capital; a small letter names the same key.
constexpr KeyRow keyTable[] = {
    {XK_Escape, 9, Qt::Key_Escape, 27},
    {XK_1, 10, Qt::Key_1, '1'},
    {XK_2, 11, Qt::Key_2, '2'},
    {XK_3, 12, Qt::Key_3, '3'},
    {XK_4, 13, Qt::Key_4, '4'},
    {XK_5, 14, Qt::Key_5, '5'},
    {XK_6, 15, Qt::Key_6, '6'},
    {XK_7, 16, Qt::Key_7, '7'},
    {XK_8, 17, Qt::Key_8, '8'},
    {XK_9, 18, Qt::Key_9, '9'},
    {XK_0, 19, Qt::Key_0, '0'},
    {0, 20, Qt::Key_Minus, 189},
    {0, 21, Qt::Key_Equal, 187},
    {XK_BackSpace, 22, Qt::Key_Backspace, 8},
    {XK_Tab, 23, Qt::Key_Tab, KeyTab},
    {XK_ISO_Left_Tab, 0, Qt::Key_Backtab, KeyTab}, // Shift+Tab
    {XK_Q, 24, Qt::Key_Q, 'Q'},
    {XK_W, 25, Qt::Key_W, 'W'},
    {XK_E, 26, Qt::Key_E, 'E'},
    {XK_R, 27, Qt::Key_R, 'R'},
    {XK_T, 28, Qt::Key_T, 'T'},
    {XK_Y, 29, Qt::Key_Y, 'Y'},
    {XK_U, 30, Qt::Key_U, 'U'},
    {XK_I, 31, Qt::Key_I, 'I'},
    {XK_O, 32, Qt::Key_O, 'O'},
    {XK_P, 33, Qt::Key_P, 'P'},
    {0, 34, Qt::Key_BracketLeft, 219},
    {0, 35, Qt::Key_BracketRight, 221},
    {XK_Return, 36, Qt::Key_Return, 13},
    {XK_Control_L, 37, Qt::Key_Control, KeyControl, Ctrl},
    {XK_A, 38, Qt::Key_A, 'A'},
    {XK_S, 39, Qt::Key_S, 'S'},
    {XK_D, 40, Qt::Key_D, 'D'},
    {XK_F, 41, Qt::Key_F, 'F'},
    {XK_G, 42, Qt::Key_G, 'G'},
    {XK_H, 43, Qt::Key_H, 'H'},
    {XK_J, 44, Qt::Key_J, 'J'},
    {XK_K, 45, Qt::Key_K, 'K'},
    {XK_L, 46, Qt::Key_L, 'L'},
    {0, 47, Qt::Key_Semicolon, 186},
    {0, 48, Qt::Key_Apostrophe, 222},
    {0, 49, Qt::Key_QuoteLeft, 192},
    {XK_Shift_L, 50, Qt::Key_Shift, KeyShift, Shift},
    {0, 51, Qt::Key_Backslash, 220},
    {XK_Z, 52, Qt::Key_Z, 'Z'},
    {XK_X, 53, Qt::Key_X, 'X'},
    {XK_C, 54, Qt::Key_C, 'C'},
    {XK_V, 55, Qt::Key_V, 'V'},
    {XK_B, 56, Qt::Key_B, 'B'},
    {XK_N, 57, Qt::Key_N, 'N'},
    {XK_M, 58, Qt::Key_M, 'M'},
    {0, 59, Qt::Key_Comma, 188},
    {0, 60, Qt::Key_Period, 190},
    {0, 61, Qt::Key_Slash, 191},
    {XK_Shift_R, 62, Qt::Key_Shift, KeyShift, Shift},
    {XK_KP_Multiply, 63, 0, 106},
    {XK_Alt_L, 64, Qt::Key_Alt, KeyAlt, Alt},
    // X names Alt pressed after Shift Meta; some layouts put Meta on the Alt keys outright.
    {XK_Meta_L, 0, Qt::Key_Meta, KeyAlt, Alt},
    {XK_Meta_R, 0, Qt::Key_Meta, KeyAlt, Alt},
    // AltGr: Windows makes it a Ctrl and an Alt held together, so a key pressed with it has both
    // bits, matches neither player and spoils a point the way Alt does.
    {XK_ISO_Level3_Shift, 0, Qt::Key_AltGr, KeyAlt, Alt | Ctrl},
    {XK_Mode_switch, 0, Qt::Key_Mode_switch, KeyAlt, Alt | Ctrl},
    {XK_space, 65, Qt::Key_Space, 32},
    // Only what the layout makes Caps Lock: its lock state is no modifier of the game's.
    {XK_Caps_Lock, 66, Qt::Key_CapsLock, 20},
    {XK_F1, 67, Qt::Key_F1, 112},
    {XK_F2, 68, Qt::Key_F2, 113},
    {XK_F3, 69, Qt::Key_F3, 114},
    {XK_F4, 70, Qt::Key_F4, 115},
    {XK_F5, 71, Qt::Key_F5, bout::KeyF5},
    {XK_F6, 72, Qt::Key_F6, 117},
    {XK_F7, 73, Qt::Key_F7, 118},
    {XK_F8, 74, Qt::Key_F8, 119},
    {XK_F9, 75, Qt::Key_F9, 120},
    {XK_F10, 76, Qt::Key_F10, 121},
    {XK_Num_Lock, 77, Qt::Key_NumLock, 144},
    {XK_Scroll_Lock, 78, Qt::Key_ScrollLock, 145},
    // The keypad's digits, and its movement keys while Num Lock is off, as Windows names them.
    {XK_KP_7, 79, 0, 103},
    {XK_KP_8, 80, 0, 104},
    {XK_KP_9, 81, 0, 105},
    {XK_KP_Subtract, 82, 0, 109},
    {XK_KP_4, 83, 0, 100},
    {XK_KP_5, 84, 0, 101},
    {XK_KP_6, 85, 0, 102},
    {XK_KP_Add, 86, 0, 107},
    {XK_KP_1, 87, 0, 97},
    {XK_KP_2, 88, 0, 98},
    {XK_KP_3, 89, 0, 99},
    {XK_KP_0, 90, 0, 96},
    {XK_KP_Decimal, 91, 0, 110},
    {XK_KP_Home, 0, 0, 36},
    {XK_KP_Up, 0, 0, 38},
    {XK_KP_Prior, 0, 0, 33},
    {XK_KP_Left, 0, 0, 37},
    {XK_KP_Begin, 0, 0, 12},
    {XK_KP_Right, 0, 0, 39},
    {XK_KP_End, 0, 0, 35},
    {XK_KP_Down, 0, 0, 40},
    {XK_KP_Next, 0, 0, 34},
    {XK_KP_Insert, 0, 0, 45},
    {XK_KP_Delete, 0, 0, 46},
    {0, 94, 0, 226}, // the extra key beside left Shift on ISO keyboards
    {XK_F11, 95, Qt::Key_F11, 122},
    {XK_F12, 96, Qt::Key_F12, 123},
    {XK_KP_Enter, 104, Qt::Key_Enter, 13},
    {XK_Control_R, 105, Qt::Key_Control, KeyControl, Ctrl},
    {XK_KP_Divide, 106, 0, 111},
    {XK_Print, 107, Qt::Key_Print, 44},
    {XK_Alt_R, 108, Qt::Key_Alt, KeyAlt, Alt},
    {XK_Home, 110, Qt::Key_Home, 36},
    {XK_Up, 111, Qt::Key_Up, 38},
    {XK_Prior, 112, Qt::Key_PageUp, 33},
    {XK_Left, 113, Qt::Key_Left, 37},
    {XK_Right, 114, Qt::Key_Right, 39},
    {XK_End, 115, Qt::Key_End, 35},
    {XK_Down, 116, Qt::Key_Down, 40},
    {XK_Next, 117, Qt::Key_PageDown, 34},
    {XK_Insert, 118, Qt::Key_Insert, 45},
    {XK_Delete, 119, Qt::Key_Delete, 46},
    {XK_Pause, 127, Qt::Key_Pause, 19},
    {XK_Super_L, 133, Qt::Key_Super_L, 91},
    {XK_Super_R, 134, Qt::Key_Super_R, 92},
    {XK_Menu, 135, Qt::Key_Menu, 93},
    {XK_F13, 191, Qt::Key_F13, 124},
    {XK_F14, 192, Qt::Key_F14, 125},
    {XK_F15, 193, Qt::Key_F15, 126},
    {XK_F16, 194, Qt::Key_F16, 127},
    {XK_F17, 195, Qt::Key_F17, 128},
    {XK_F18, 196, Qt::Key_F18, 129},
    {XK_F19, 197, Qt::Key_F19, 130},
    {XK_F20, 198, Qt::Key_F20, 131},
    {XK_F21, 199, Qt::Key_F21, 132},
    {XK_F22, 200, Qt::Key_F22, 133},
    {XK_F23, 201, Qt::Key_F23, 134},
    {XK_F24, 202, Qt::Key_F24, 135},
};

template <auto column, typename Value> const KeyRow* findRow(Value value)
{
    if (value == 0)
        return nullptr;
    const auto found = std::find_if(std::begin(keyTable), std::end(keyTable),
        [value](const KeyRow& row) { return row.*column == value; });
    return found == std::end(keyTable) ? nullptr : found;
}

std::uint32_t capital(std::uint32_t keysym)
{
    return keysym >= XK_a && keysym <= XK_z ? keysym - (XK_a - XK_A) : keysym;
}

} // namespace

KeyIdentity identifyKey(std::uint32_t keysym, std::uint32_t place, int qtKey)
{
    if (const KeyRow* row = findRow<&KeyRow::keysym>(capital(keysym)))
        return {row->code, row->modifier};
    const KeyRow* row = findRow<&KeyRow::place>(place);
    if (row == nullptr)
        row = findRow<&KeyRow::qtKey>(qtKey);
    if (row == nullptr)
        return {};
    // A key the layout names as something else is no modifier, wherever it sits.
    return {row->code, keysym == 0 ? row->modifier : TShiftState {0}};
}

} // namespace window

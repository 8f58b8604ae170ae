/*
 * Checks window::identifyKey, which turns one key report (keysym, X keycode and toolkit key value)
 * into a game key code and the modifier bits the key holds. The three tables trace its order of
 * precedence. A known keysym decides first. A keysym that shifts with Shift or the layout, or that
 * is unknown, falls back to the key's place on a US keyboard. With no keysym, the place stands in,
 * and failing that the toolkit key. Each row carries a label, so a failure names its case.
 */
#include "window/keycodes.h"

#include <gtest/gtest.h>

#include <Qt>

#include <vector>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

namespace {

using bout::TShiftState;
using window::KeyUnknown;

// Short names for the modifier bits a key can hold. AltGr rows combine two of them with |.
constexpr TShiftState None = 0;
constexpr TShiftState Shift = bout::ShiftHeld;
constexpr TShiftState Ctrl = bout::CtrlHeld;
constexpr TShiftState Alt = bout::AltHeld;

// One row: the report fed to identifyKey, and the code and modifier expected back.
struct KeyCase
{
    const char* what;
    std::uint32_t keysym;
    // The X keycode, that is, where the key sits. 0 means no place was reported.
    std::uint32_t place;
    // Kept as int so that rows can pass 0 for no toolkit key.
    int qtKey;
    bout::KeyCode code;
    // The bits the key itself holds, None for any key that is not a modifier.
    TShiftState modifier;
};

void expectIdentities(const std::vector<KeyCase>& cases)
{
    // EXPECT rather than ASSERT lets every row be checked after one fails, and the trace names
    // each failing row.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const window::KeyIdentity identity = window::identifyKey(c.keysym, c.place, c.qtKey);
        EXPECT_EQ(identity.code, c.code);
        EXPECT_EQ(identity.modifier, c.modifier);
    }
}

// What the layout makes a key decides, wherever the key sits and whatever level it is at.
TEST(KeyCodes, TheLayoutsKeysymNamesTheKey)
{
    // The keysym wins over the place. German y at keycode 52 gives 'Y' although 52 is the US Z
    // place. Control_L at 66 holds Ctrl, while Caps_Lock at 37 holds nothing. AltGr holds both Alt
    // and Ctrl.
    expectIdentities({
        {"a", XK_a, 38, Qt::Key_A, 'A', None},
        {"Shift+a", XK_A, 38, Qt::Key_A, 'A', None},
        {"German z on the US Y place", XK_z, 29, Qt::Key_Z, 'Z', None},
        {"German y on the US Z place", XK_y, 52, Qt::Key_Y, 'Y', None},
        {"French a on the US Q place", XK_a, 24, Qt::Key_A, 'A', None},
        {"French q on the US A place", XK_q, 38, Qt::Key_Q, 'Q', None},
        {"French Shift+1 gives the digit", XK_1, 10, Qt::Key_1, '1', None},
        {"F5", XK_F5, 71, Qt::Key_F5, bout::KeyF5, None},
        {"F5 moved to another place", XK_F5, 67, Qt::Key_F5, bout::KeyF5, None},
        {"Shift+Tab", XK_ISO_Left_Tab, 23, Qt::Key_Backtab, 9, None},
        {"keypad 1 with Num Lock on", XK_KP_1, 87, Qt::Key_1, 97, None},
        {"keypad 1 with Num Lock off", XK_KP_End, 87, Qt::Key_End, 35, None},
        {"keypad Enter", XK_KP_Enter, 104, Qt::Key_Enter, 13, None},
        {"left Shift", XK_Shift_L, 50, Qt::Key_Shift, 16, Shift},
        {"right Shift", XK_Shift_R, 62, Qt::Key_Shift, 16, Shift},
        {"left Ctrl", XK_Control_L, 37, Qt::Key_Control, 17, Ctrl},
        {"right Ctrl", XK_Control_R, 105, Qt::Key_Control, 17, Ctrl},
        {"Caps Lock made Ctrl", XK_Control_L, 66, Qt::Key_Control, 17, Ctrl},
        {"left Ctrl made Caps Lock", XK_Caps_Lock, 37, Qt::Key_CapsLock, 20, None},
        {"Caps Lock", XK_Caps_Lock, 66, Qt::Key_CapsLock, 20, None},
        {"left Alt", XK_Alt_L, 64, Qt::Key_Alt, 18, Alt},
        {"left Alt pressed after Shift", XK_Meta_L, 64, Qt::Key_Meta, 18, Alt},
        {"right Alt pressed after Shift", XK_Meta_R, 108, Qt::Key_Meta, 18, Alt},
        {"right Alt", XK_Alt_R, 108, Qt::Key_Alt, 18, Alt},
        {"AltGr", XK_ISO_Level3_Shift, 108, Qt::Key_AltGr, 18, Alt | Ctrl},
        {"AltGr made Mode_switch", XK_Mode_switch, 108, Qt::Key_Mode_switch, 18, Alt | Ctrl},
    });
}

// A keysym that changes with Shift or the layout, or that the table does not know, leaves the
// code to the key's place on a US keyboard, and such a key is no modifier.
TEST(KeyCodes, ThePlaceDecidesWhereTheKeysymNamesNoKnownKey)
{
    // Fallback to the US place. Exclam at keycode 10 gives '1', and odiaeresis at 47 gives 186. A
    // volume key at 123, which has no known place, gives KeyUnknown. Hyper at a Ctrl place holds
    // no modifier.
    expectIdentities({
        {"Shift+1", XK_exclam, 10, Qt::Key_Exclam, '1', None},
        {"Shift+0", XK_parenright, 19, Qt::Key_ParenRight, '0', None},
        {"French 1 without Shift", XK_ampersand, 10, Qt::Key_Ampersand, '1', None},
        {"German Shift+7", XK_slash, 16, Qt::Key_Slash, '7', None},
        {"Shift+minus", XK_underscore, 20, Qt::Key_Underscore, 189, None},
        {"slash", XK_slash, 61, Qt::Key_Slash, 191, None},
        {"German o umlaut", XK_odiaeresis, 47, Qt::Key_Odiaeresis, 186, None},
        {"Russian ef on the A place", XK_Cyrillic_ef, 38, 0x424, 'A', None},
        {"Ctrl+Alt+F5, which X makes a console switch", XF86XK_Switch_VT_5, 71, 0, bout::KeyF5,
            None},
        {"Caps Lock made Hyper", XK_Hyper_L, 66, Qt::Key_Hyper_L, 20, None},
        {"left Ctrl made Hyper", XK_Hyper_L, 37, Qt::Key_Hyper_L, 17, None},
        {"a multimedia key", XF86XK_AudioRaiseVolume, 123, Qt::Key_VolumeUp, KeyUnknown, None},
    });
}

// Platforms that give no keysym: the place, else the toolkit's key value, names the key and
// its modifier.
TEST(KeyCodes, WithoutAKeysymThePlaceOrTheToolkitKeyStandsIn)
{
    // With keysym 0, a known place such as 50 or 66 decides. Place 0, or the unlisted 250, falls
    // to the toolkit key, so Key_Z gives 'Z'. When that is also 0 or Key_unknown, the result is
    // KeyUnknown.
    expectIdentities({
        {"left Shift by place", 0, 50, Qt::Key_Shift, 16, Shift},
        {"Caps Lock by place", 0, 66, Qt::Key_CapsLock, 20, None},
        {"Shift by key value", 0, 0, Qt::Key_Shift, 16, Shift},
        {"Ctrl by key value", 0, 0, Qt::Key_Control, 17, Ctrl},
        {"Meta by key value", 0, 0, Qt::Key_Meta, 18, Alt},
        {"AltGr by key value", 0, 0, Qt::Key_AltGr, 18, Alt | Ctrl},
        {"a letter", 0, 0, Qt::Key_Z, 'Z', None},
        {"a digit", 0, 0, Qt::Key_9, '9', None},
        {"F5", 0, 0, Qt::Key_F5, bout::KeyF5, None},
        {"F24", 0, 0, Qt::Key_F24, 135, None},
        {"Shift+Tab", 0, 0, Qt::Key_Backtab, 9, None},
        {"Page Up", 0, 0, Qt::Key_PageUp, 33, None},
        {"an unknown place", 0, 250, Qt::Key_Q, 'Q', None},
        {"nothing known", 0, 250, 0, KeyUnknown, None},
        {"the toolkit's unknown key", 0, 0, Qt::Key_unknown, KeyUnknown, None},
    });
}

} // namespace

#include "window/modifiertracker.h"

#include "window/keycodes.h"

#include <gtest/gtest.h>

#include <Qt>

#include <vector>

#include <X11/keysym.h>

using window::ModifierTracker;
using window::PhysicalKey;

namespace {

// A key at its place (X keycode) as the layout makes it (keysym).
PhysicalKey key(std::uint32_t keysym, std::uint32_t place)
{
    return {place, window::identifyKey(keysym, place, 0).modifier};
}

const PhysicalKey leftShift = key(XK_Shift_L, 50);
const PhysicalKey rightShift = key(XK_Shift_R, 62);
const PhysicalKey leftCtrl = key(XK_Control_L, 37);
const PhysicalKey rightCtrl = key(XK_Control_R, 105);
const PhysicalKey leftAlt = key(XK_Alt_L, 64);
const PhysicalKey leftAltAfterShift = key(XK_Meta_L, 64);
const PhysicalKey letterA = key(XK_a, 38);
const PhysicalKey capsLock = key(XK_Caps_Lock, 66);
// ctrl:nocaps and ctrl:swapcaps.
const PhysicalKey capsAsCtrl = key(XK_Control_L, 66);
const PhysicalKey ctrlAsCaps = key(XK_Caps_Lock, 37);
const PhysicalKey altGr = key(XK_ISO_Level3_Shift, 108);
// German z, on the US Y place.
const PhysicalKey germanZ = key(XK_z, 29);
// What the toolkit reports where it has neither keysyms nor scan codes.
const PhysicalKey someShift {0, window::identifyKey(0, 0, Qt::Key_Shift).modifier};
const PhysicalKey someLetter {0, window::identifyKey(0, 0, Qt::Key_A).modifier};

struct Step
{
    bool down;
    PhysicalKey key;
    bout::TShiftState expected;
};

struct SequenceCase
{
    const char* name;
    std::vector<Step> steps;
};

Step down(PhysicalKey key, bout::TShiftState expected)
{
    return {true, key, expected};
}
Step up(PhysicalKey key, bout::TShiftState expected)
{
    return {false, key, expected};
}

void play(const SequenceCase& c)
{
    SCOPED_TRACE(c.name);
    ModifierTracker tracker;
    int index = 0;
    for (const Step& step : c.steps) {
        SCOPED_TRACE(testing::Message() << "step " << index++);
        const bout::TShiftState shift
            = step.down ? tracker.keyDown(step.key) : tracker.keyUp(step.key);
        EXPECT_EQ(shift, step.expected);
    }
}

// Each event's byte counts the event's own key: down counts it, the last up no longer does.
TEST(ModifierTracker, ByteFollowsTheKeysHeld)
{
    const SequenceCase cases[] = {
        {"shift alone", {down(leftShift, 1), down(letterA, 1), up(letterA, 1), up(leftShift, 0)}},
        {"road of one point",
            {down(leftShift, 1), down(leftCtrl, 5), up(leftShift, 4), up(leftCtrl, 0)}},
        {"both shift keys, the first released",
            {down(leftShift, 1), down(rightShift, 1), up(leftShift, 1), down(leftCtrl, 5),
                down(letterA, 5), up(rightShift, 4), up(leftCtrl, 0)}},
        {"both ctrl keys, the second released",
            {down(leftCtrl, 4), down(rightCtrl, 4), up(rightCtrl, 4), up(leftCtrl, 0)}},
        {"alt after shift, released after shift",
            {down(leftShift, 1), down(leftAltAfterShift, 3), down(letterA, 3), up(letterA, 3),
                up(leftShift, 2), up(leftAlt, 0)}},
        {"alt before shift",
            {down(leftAlt, 2), down(leftShift, 3), up(leftAltAfterShift, 1), up(leftShift, 0)}},
        {"repeats of a held shift",
            {down(leftShift, 1), down(leftShift, 1), down(leftShift, 1), up(leftShift, 0)}},
        {"a letter released with nothing held", {down(letterA, 0), up(letterA, 0)}},
        {"a letter of another layout", {down(leftShift, 1), down(germanZ, 1), up(germanZ, 1)}},
        {"without scan codes", {down(someShift, 1), down(someLetter, 1), up(someShift, 0)}},
    };
    for (const SequenceCase& c : cases)
        play(c);
}

// Shift, Ctrl and Alt are what the layout makes them, wherever they sit; Caps Lock is none.
TEST(ModifierTracker, ModifiersAreWhatTheLayoutMakesThem)
{
    const SequenceCase cases[] = {
        {"caps lock made ctrl scores",
            {down(leftShift, 1), down(capsAsCtrl, 5), up(capsAsCtrl, 1), up(leftShift, 0)}},
        {"caps lock made ctrl and the real ctrl, caps released first",
            {down(capsAsCtrl, 4), down(leftCtrl, 4), up(capsAsCtrl, 4), down(letterA, 4),
                up(leftCtrl, 0)}},
        {"caps lock made ctrl and the real ctrl, ctrl released first",
            {down(leftCtrl, 4), down(capsAsCtrl, 4), up(leftCtrl, 4), up(capsAsCtrl, 0)}},
        {"swapped: the ctrl place is caps lock, the caps place ctrl",
            {down(leftShift, 1), down(ctrlAsCaps, 1), up(ctrlAsCaps, 1), down(capsAsCtrl, 5),
                up(capsAsCtrl, 1), up(leftShift, 0)}},
        {"caps lock is no modifier",
            {down(capsLock, 0), up(capsLock, 0), down(leftShift, 1), down(capsLock, 1),
                up(capsLock, 1)}},
        {"altgr counts as ctrl and alt",
            {down(altGr, 6), down(letterA, 6), up(letterA, 6), up(altGr, 0)}},
        {"altgr with shift and ctrl",
            {down(leftShift, 1), down(altGr, 7), down(leftCtrl, 7), up(altGr, 5), up(leftCtrl, 1),
                up(leftShift, 0)}},
    };
    for (const SequenceCase& c : cases)
        play(c);
}

// The player switches layout or option while a key is down: the key stays what it was when it
// went down until its own key-up, found by its place.
TEST(ModifierTracker, AKeyGoesUpAsWhatItWasWhenItWentDown)
{
    const SequenceCase cases[] = {
        {"caps made ctrl, option gone before it is released",
            {down(capsAsCtrl, 4), down(capsLock, 4), up(capsLock, 0)}},
        {"caps lock, made ctrl before it is released",
            {down(leftShift, 1), down(capsLock, 1), up(capsAsCtrl, 1), up(leftShift, 0)}},
        {"ctrl made caps lock while the real caps is ctrl too",
            {down(leftCtrl, 4), down(capsAsCtrl, 4), up(ctrlAsCaps, 4), up(capsAsCtrl, 0)}},
    };
    for (const SequenceCase& c : cases)
        play(c);
}

// Keys released while another window had the keyboard gave no key-up.
TEST(ModifierTracker, ResyncForgetsModifiersReleasedElsewhere)
{
    ModifierTracker tracker;
    tracker.keyDown(leftShift);
    tracker.keyDown(capsAsCtrl);
    tracker.resync(bout::CtrlHeld);
    EXPECT_EQ(tracker.held(), bout::CtrlHeld);
    EXPECT_EQ(tracker.keyUp(capsAsCtrl), 0);
}

// AltGr counts while both its bits are held, and is forgotten when either is not.
TEST(ModifierTracker, ResyncKeepsAltGrOnlyWhileBothItsBitsAreHeld)
{
    ModifierTracker tracker;
    tracker.keyDown(altGr);
    tracker.resync(bout::AltHeld | bout::CtrlHeld);
    EXPECT_EQ(tracker.held(), bout::AltHeld | bout::CtrlHeld);
    tracker.keyDown(leftCtrl);
    tracker.resync(bout::CtrlHeld);
    EXPECT_EQ(tracker.held(), bout::CtrlHeld);
    EXPECT_EQ(tracker.keyUp(leftCtrl), 0);
}

// Keys pressed while another window had the keyboard gave no key-down; the key-up of a key of
// that modifier ends them although its place was never seen.
TEST(ModifierTracker, ResyncTakesOverModifiersPressedElsewhere)
{
    ModifierTracker tracker;
    tracker.resync(bout::ShiftHeld | bout::CtrlHeld);
    EXPECT_EQ(tracker.keyDown(letterA), bout::ShiftHeld | bout::CtrlHeld);
    EXPECT_EQ(tracker.keyUp(rightShift), bout::CtrlHeld);
    EXPECT_EQ(tracker.keyUp(capsAsCtrl), 0);
}

// A resync that finds a modifier still held keeps each of its keys apart.
TEST(ModifierTracker, ResyncKeepsKeysStillHeld)
{
    ModifierTracker tracker;
    tracker.keyDown(leftShift);
    tracker.keyDown(rightShift);
    tracker.resync(bout::ShiftHeld);
    EXPECT_EQ(tracker.keyUp(leftShift), bout::ShiftHeld);
    EXPECT_EQ(tracker.keyUp(rightShift), 0);
}

// One key of a modifier let go while another window had the keyboard and the other key of that
// modifier pressed there: a resync still finds the modifier held, and the other key going up
// here, never seen going down, ends it.
TEST(ModifierTracker, ResyncedModifierEndsWithTheOtherKeyPressedElsewhere)
{
    struct SwapCase
    {
        const char* name;
        PhysicalKey seenDown;
        PhysicalKey goneUpUnseen;
        bout::TShiftState bit;
    };
    const SwapCase cases[] = {
        {"left shift for right shift", leftShift, rightShift, bout::ShiftHeld},
        {"left ctrl for right ctrl", leftCtrl, rightCtrl, bout::CtrlHeld},
        {"caps lock made ctrl for left ctrl", capsAsCtrl, leftCtrl, bout::CtrlHeld},
    };
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModifierTracker tracker;
        tracker.keyDown(c.seenDown);
        tracker.resync(c.bit);
        EXPECT_EQ(tracker.keyDown(letterA), c.bit);
        EXPECT_EQ(tracker.keyUp(c.goneUpUnseen), 0);
    }
}

// A key kept by a resync and still held outlasts the other key of its modifier, seen going down
// and up here.
TEST(ModifierTracker, KeptKeyOutlastsTheOtherKeySeenHere)
{
    ModifierTracker tracker;
    tracker.keyDown(leftShift);
    tracker.resync(bout::ShiftHeld);
    tracker.keyDown(rightShift);
    EXPECT_EQ(tracker.keyUp(rightShift), bout::ShiftHeld);
    EXPECT_EQ(tracker.keyUp(leftShift), 0);
}

} // namespace

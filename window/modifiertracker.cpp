#include "window/modifiertracker.h"

#include <algorithm>

namespace window {

namespace {

using bout::TShiftState;

// Without a place, a key is known only by the modifier it makes.
bool sameKey(PhysicalKey a, PhysicalKey b)
{
    return a.scanCode == b.scanCode && (a.scanCode != 0 || a.modifier == b.modifier);
}

} // namespace

TShiftState ModifierTracker::keyDown(PhysicalKey key)
{
    // A repetition keeps what the key was when it first went down.
    const bool alreadyHeld = std::any_of(heldKeys.begin(), heldKeys.end(),
        [key](PhysicalKey heldKey) { return sameKey(heldKey, key); });
    if (key.modifier != 0 && !alreadyHeld)
        heldKeys.push_back(key);
    return held();
}

TShiftState ModifierTracker::keyUp(PhysicalKey key)
{
    const auto seen = std::find_if(heldKeys.begin(), heldKeys.end(),
        [key](PhysicalKey heldKey) { return sameKey(heldKey, key); });
    const TShiftState released = seen == heldKeys.end() ? key.modifier : seen->modifier;
    // A modifier taken over by resync has no place; any key of that modifier going up ends it.
    std::erase_if(heldKeys, [key, released](PhysicalKey heldKey) {
        return sameKey(heldKey, key) || (heldKey.scanCode == 0 && (heldKey.modifier & released));
    });
    return held();
}

void ModifierTracker::resync(TShiftState heldNow)
{
    std::erase_if(heldKeys, [heldNow](PhysicalKey heldKey) {
        return (heldKey.modifier & heldNow) != heldKey.modifier;
    });
    const TShiftState known = held();
    for (const TShiftState bit : {bout::ShiftHeld, bout::AltHeld, bout::CtrlHeld}) {
        if ((heldNow & bit) != 0 && (known & bit) == 0)
            heldKeys.push_back({0, bit});
    }
}

TShiftState ModifierTracker::held() const
{
    TShiftState shift = 0;
    for (const PhysicalKey heldKey : heldKeys)
        shift |= heldKey.modifier;
    return shift;
}

} // namespace window

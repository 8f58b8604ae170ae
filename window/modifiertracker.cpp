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
        [key](const HeldKey& heldKey) { return sameKey(heldKey.key, key); });
    if (key.modifier != 0 && !alreadyHeld)
        heldKeys.push_back({key});
    return held();
}

TShiftState ModifierTracker::keyUp(PhysicalKey key)
{
    const auto seen = std::find_if(heldKeys.begin(), heldKeys.end(),
        [key](const HeldKey& heldKey) { return sameKey(heldKey.key, key); });
    const bool placeSeen = seen != heldKeys.end();
    const TShiftState released = placeSeen ? seen->key.modifier : key.modifier;
    std::erase_if(heldKeys, [key, released, placeSeen](const HeldKey& heldKey) {
        if (sameKey(heldKey.key, key))
            return true;
        if ((heldKey.key.modifier & released) == 0)
            return false;
        // A modifier taken over by resync has no place; any key of that modifier going up ends
        // it. One kept at its place may have been let go unseen while another key of the same
        // modifier went down: that other key going up ends it.
        return heldKey.key.scanCode == 0 || (heldKey.keptUnseen && !placeSeen);
    });
    return held();
}

void ModifierTracker::resync(TShiftState heldNow)
{
    std::erase_if(heldKeys, [heldNow](const HeldKey& heldKey) {
        return (heldKey.key.modifier & heldNow) != heldKey.key.modifier;
    });
    for (HeldKey& heldKey : heldKeys)
        heldKey.keptUnseen = true;
    const TShiftState known = held();
    for (const TShiftState bit : {bout::ShiftHeld, bout::AltHeld, bout::CtrlHeld}) {
        if ((heldNow & bit) != 0 && (known & bit) == 0)
            heldKeys.push_back({{0, bit}, true});
    }
}

TShiftState ModifierTracker::held() const
{
    TShiftState shift = 0;
    for (const HeldKey& heldKey : heldKeys)
        shift |= heldKey.key.modifier;
    return shift;
}

} // namespace window

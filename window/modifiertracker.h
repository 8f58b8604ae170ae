#pragma once

#include "bout/boutrules.h"

#include <cstdint>
#include <vector>

namespace window {

// A key as the keyboard reports it: its physical place (X keycode, 0 where the platform gives
// none) and the modifier bits the layout made it when it went down.
struct PhysicalKey
{
    std::uint32_t scanCode = 0;
    bout::TShiftState modifier = 0;
};

// Works out the modifier byte of each key event from the Shift, Ctrl and Alt keys held, each
// physical key on its own, with the event's own key counted. The toolkit's modifier flags
// cannot serve: on X11 they lose Shift when one of two held Shift keys goes up, and Alt
// pressed after Shift arrives without the Alt flag.
class ModifierTracker
{
public:
    bout::TShiftState keyDown(PhysicalKey key);
    // A key that went down here goes up as what it was then, even if the layout has changed
    // meanwhile: its place tells it.
    bout::TShiftState keyUp(PhysicalKey key);

    // Keys can go up or down while another window is active, unseen by us. Takes the modifiers
    // that the keyboard holds now: the others are forgotten, and one held without our having
    // seen its key go down counts until a key of that modifier goes up.
    void resync(bout::TShiftState heldNow);

    bout::TShiftState held() const;

private:
    struct HeldKey
    {
        PhysicalKey key;
        // Kept by a resync: its modifier was still held, but perhaps by another key of it.
        bool keptUnseen = false;
    };

    std::vector<HeldKey> heldKeys;
};

} // namespace window

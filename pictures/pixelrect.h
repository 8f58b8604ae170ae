#pragma once

namespace pictures {

// A rectangle in pixels: its top-left corner and its size. The window converts it to Qt's at
// its edge (window/rectconversion.h).
struct PixelRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

} // namespace pictures

#include "window/layoutscaling.h"

#include <cstdlib>

namespace window {

namespace {

// value × numerator / denominator, rounded to the nearest integer with halves away from zero.
int scale(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long magnitude = (std::llabs(product) * 2 + denominator) / (2LL * denominator);
    return static_cast<int>(product < 0 ? -magnitude : magnitude);
}

pictures::PixelRect scaled(const pictures::PixelRect& control, int textHeight)
{
    pictures::PixelRect result;
    result.x = scale(control.x, textHeight, DesignedTextHeight);
    result.y = scale(control.y, textHeight, DesignedTextHeight);
    result.width = scale(control.x + control.width, textHeight, DesignedTextHeight) - result.x;
    result.height = scale(control.y + control.height, textHeight, DesignedTextHeight) - result.y;
    return result;
}

} // namespace

int textHeightAt(double pixelsPerInch)
{
    // Rounded like std::lround, halves away from zero, but by hand: it would be the program's
    // only use of libm, and a linked libm sits in every symbol lookup at start-up.
    const double height = DesignedTextHeight * pixelsPerInch / DesignedPixelsPerInch;
    const auto whole = static_cast<int>(height);
    const double rest = height - whole;
    return rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole;
}

WindowLayout scaledLayout(const WindowLayout& layout, int textHeight)
{
    return {scale(layout.clientWidth, textHeight, DesignedTextHeight),
        scale(layout.clientHeight, textHeight, DesignedTextHeight), scaled(layout.view, textHeight),
        scaled(layout.slider, textHeight)};
}

} // namespace window

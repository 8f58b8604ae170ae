/*
 * Holds one colour per pixel in doubles, starting at the background; blend mixes a colour in with
 * clamped opacity and ignores points off the canvas, and bmpFile rounds each channel for the BMP
 * writer.
 */
#include "canvas.h"

#include "bmpwriter.h"

#include <algorithm>
#include <cmath>

namespace {

std::uint8_t channel(double value)
{
    // Clamping first saturates out-of-range values: 300 gives 255, -2 gives 0.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

} // namespace

Colour mix(Colour a, Colour b, double t)
{
    return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t,
        a.blue + (b.blue - a.blue) * t};
}

Canvas::Canvas(int width, int height, Colour background)
    : canvasWidth(width)
    , canvasHeight(height)
    , pixels(std::size_t(width) * height, background)
{ }

void Canvas::blend(int x, int y, Colour colour, double opacity)
{
    if (x < 0 || y < 0 || x >= canvasWidth || y >= canvasHeight)
        return;
    Colour& pixel = at(x, y);
    pixel = mix(pixel, colour, std::clamp(opacity, 0.0, 1.0));
}

std::vector<std::uint8_t> Canvas::bmpFile() const
{
    return bmpwriter::rgb24File(canvasWidth, canvasHeight, [this](int x, int y) {
        const Colour& pixel = at(x, y);
        // Packs as 0xRRGGBB: (255, 128, 0) gives 0xFF8000.
        return std::uint32_t(channel(pixel.red)) << 16 | std::uint32_t(channel(pixel.green)) << 8
            | channel(pixel.blue);
    });
}

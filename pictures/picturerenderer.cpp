/*
 * Reports how much of a picture can be drawn and copies a clipped part of it into the caller's
 * pixels, reading Picture's private data as a friend. Blank pictures are filled with white
 * directly; others are decoded from the shared block.
 */
#include "pictures/picturerenderer.h"

#include "pictures/internal/bmpdecoder.h"
#include "pictures/internal/picturedata.h"

#include <algorithm>
#include <climits>

namespace pictures {

namespace {

constexpr std::uint32_t White = 0xFFFFFFFF;

} // namespace

PixelRect PictureRenderer::extent(const Picture& picture)
{
    const PictureData* data = picture.data.get();
    if (!data || !data->hasPixels() || data->width() <= 0 || data->height() == 0)
        return {};
    // Top-down rows are drawn too; INT32_MIN rows do not fit an int and are cut by one.
    const std::int64_t rows = std::min<std::int64_t>(
        data->height() < 0 ? -std::int64_t(data->height()) : data->height(), INT_MAX);
    return {0, 0, data->width(), static_cast<int>(rows)};
}

PixelRect PictureRenderer::draw(
    const Picture& picture, PixelRect area, std::uint32_t* out, std::ptrdiff_t stride)
{
    const PixelRect whole = extent(picture);
    // Clipping runs in 64 bits so x + width cannot overflow; area {-5, 10, 20, 20} on a 10 × 15
    // picture clips to columns 0–10 and rows 10–15.
    const std::int64_t left = std::max<std::int64_t>(area.x, 0);
    const std::int64_t top = std::max<std::int64_t>(area.y, 0);
    const std::int64_t right
        = std::min<std::int64_t>(std::int64_t(area.x) + area.width, whole.width);
    const std::int64_t bottom
        = std::min<std::int64_t>(std::int64_t(area.y) + area.height, whole.height);
    if (left >= right || top >= bottom)
        return {};

    // out stands for the area's corner, so in that example origin skips 0 rows and 5 columns.
    std::uint32_t* origin = out + (top - area.y) * stride + (left - area.x);
    if (picture.data->isBlank()) {
        for (std::int64_t y = top; y < bottom; ++y, origin += stride)
            std::fill(origin, origin + (right - left), White);
    } else {
        const BmpDecoder decoder(picture.data->block(), picture.data->format(), whole.height);
        decoder.draw(int(left), int(top), int(right), int(bottom), origin, stride);
    }
    return {int(left), int(top), int(right - left), int(bottom - top)};
}

} // namespace pictures

#pragma once

#include "pictures/internal/bmpformat.h"
#include "pictures/picture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace pictures {

// The data a picture and its copies share: a size, and for a picture with pixels the block that
// holds a bitmap header, a colour table and the pixels, never changed after it is made. A blank
// picture's block holds its header alone: every pixel is white, so none is stored, and making
// one costs no filling and no pages until a file is read over it.
class PictureData
{
public:
    // A picture with a size but no pixels, such as 200 × 0 halfway through sizing.
    static std::shared_ptr<const PictureData> sizeOnly(int width, int height);
    // A white picture; null when `allocate` has no memory for its block.
    static std::shared_ptr<const PictureData> blank(
        int width, int height, const BlockAllocator& allocate);
    // A picture read from a file: its block and what the block's header says.
    static std::shared_ptr<const PictureData> loaded(
        Block block, std::size_t size, const BmpFormat& format);
    // A picture read from bytes that outlive it, kept where they are.
    static std::shared_ptr<const PictureData> viewing(
        std::span<const std::uint8_t> block, const BmpFormat& format);

    int width() const { return pictureWidth; }
    int height() const { return pictureHeight; }
    bool hasPixels() const { return !blockView.empty(); }
    // All white, with no pixels stored in the block.
    bool isBlank() const { return blankPixels; }
    std::span<const std::uint8_t> block() const { return blockView; }
    const BmpFormat& format() const { return bmpFormat; }

private:
    static std::shared_ptr<PictureData> withBlock(
        std::span<const std::uint8_t> block, const BmpFormat& format);

    int pictureWidth = 0;
    int pictureHeight = 0;
    // Null for a block the picture views but does not own.
    Block ownedBytes;
    std::span<const std::uint8_t> blockView;
    BmpFormat bmpFormat;
    bool blankPixels = false;
};

} // namespace pictures

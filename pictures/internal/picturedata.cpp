/*
 * Builds the shared PictureData records, all through withBlock, which copies the size, the block
 * view and the format. loaded keeps the block it is handed, viewing stores only a view of bytes it
 * does not own, sizeOnly carries nothing but dimensions, and blank allocates just a header and
 * marks its pixels as not stored.
 */
#include "pictures/internal/picturedata.h"

#include <utility>

namespace pictures {

std::shared_ptr<PictureData> PictureData::withBlock(
    std::span<const std::uint8_t> block, const BmpFormat& format)
{
    auto data = std::make_shared<PictureData>();
    data->pictureWidth = format.width;
    data->pictureHeight = format.height;
    data->blockView = block;
    data->bmpFormat = format;
    return data;
}

std::shared_ptr<const PictureData> PictureData::sizeOnly(int width, int height)
{
    auto data = std::make_shared<PictureData>();
    data->pictureWidth = width;
    data->pictureHeight = height;
    return data;
}

std::shared_ptr<const PictureData> PictureData::blank(
    int width, int height, const BlockAllocator& allocate)
{
    // A blank larger than any picture may be is refused like one, though its pixels are not kept.
    if (rgb24PixelBytes(width, height) > MaxBlockSize)
        return nullptr;
    // Only the header is allocated; blankPixels stands for the rows.
    Block block = allocate(BlankHeaderSize);
    if (!block)
        return nullptr;

    writeRgb24Header(block.get(), width, height);
    BmpFormat format;
    // The result is not checked: the header just written has the 40-byte size and the block holds
    // all 40 bytes.
    readBmpFormat({block.get(), BlankHeaderSize}, format);
    auto data = withBlock({block.get(), BlankHeaderSize}, format);
    // The record now holds the bytes its block view points into.
    data->ownedBytes = std::move(block);
    data->blankPixels = true;
    return data;
}

std::shared_ptr<const PictureData> PictureData::loaded(
    Block block, std::size_t size, const BmpFormat& format)
{
    auto data = withBlock({block.get(), size}, format);
    data->ownedBytes = std::move(block);
    return data;
}

std::shared_ptr<const PictureData> PictureData::viewing(
    std::span<const std::uint8_t> block, const BmpFormat& format)
{
    // No owner is stored, so the bytes must outlive the record.
    return withBlock(block, format);
}

} // namespace pictures

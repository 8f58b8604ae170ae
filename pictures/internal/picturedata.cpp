#include "pictures/internal/picturedata.h"

#include <utility>

namespace pictures {

std::shared_ptr<PictureData> PictureData::withBlock(
    Block block, std::size_t size, const BmpFormat& format)
{
    auto data = std::make_shared<PictureData>();
    data->pictureWidth = format.width;
    data->pictureHeight = format.height;
    data->blockBytes = std::move(block);
    data->blockSize = size;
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
    Block block = allocate(BlankHeaderSize);
    if (!block)
        return nullptr;

    writeRgb24Header(block.get(), width, height);
    BmpFormat format;
    readBmpFormat({block.get(), BlankHeaderSize}, format);
    auto data = withBlock(std::move(block), BlankHeaderSize, format);
    data->blankPixels = true;
    return data;
}

std::shared_ptr<const PictureData> PictureData::loaded(
    Block block, std::size_t size, const BmpFormat& format)
{
    return withBlock(std::move(block), size, format);
}

} // namespace pictures

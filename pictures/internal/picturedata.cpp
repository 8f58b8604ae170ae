#include "pictures/internal/picturedata.h"

#include <algorithm>
#include <utility>

namespace pictures {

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
    const std::uint64_t pixelsSize = rgb24PixelBytes(width, height);
    if (pixelsSize > MaxBlockSize)
        return nullptr;
    const std::size_t size = BlankHeaderSize + pixelsSize;
    Block block = allocate(size);
    if (!block)
        return nullptr;

    writeRgb24Header(block.get(), width, height);
    std::fill_n(block.get() + BlankHeaderSize, pixelsSize, std::uint8_t(0xFF));

    BmpFormat format;
    readBmpFormat({block.get(), size}, format);
    return loaded(std::move(block), size, format);
}

std::shared_ptr<const PictureData> PictureData::loaded(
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

} // namespace pictures

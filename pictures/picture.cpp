/*
 * Copies of a picture share one immutable data object, and every change replaces the pointer. New
 * data is built before it is assigned, so a throw from the reader or a failed blank leaves the old
 * data in place; null data reads as 0 × 0.
 */
#include "pictures/picture.h"

#include "pictures/internal/picturedata.h"
#include "pictures/internal/picturereader.h"
#include "pictures/pictureerror.h"

#include <new>
#include <string>

namespace pictures {

Block allocateBlock(std::size_t size)
{
    if (size > MaxBlockSize)
        return nullptr;
    // Failed heap requests give null, not an exception.
    return Block(new (std::nothrow) std::uint8_t[size]);
}

Picture::Picture() = default;

int Picture::width() const
{
    return data ? data->width() : 0;
}

int Picture::height() const
{
    return data ? data->height() : 0;
}

void Picture::setWidth(int width, const BlockAllocator& allocate)
{
    resize(width, height(), allocate);
}

void Picture::setHeight(int height, const BlockAllocator& allocate)
{
    resize(width(), height, allocate);
}

void Picture::resize(int width, int height, const BlockAllocator& allocate)
{
    // An unchanged size keeps a loaded picture's pixels rather than whitening them.
    if (width == this->width() && height == this->height())
        return;
    if (width <= 0 || height <= 0) {
        // Width 200 on an empty picture gives 200 × 0 without pixels; only 0 × 0 returns to null.
        data = width == 0 && height == 0 ? nullptr : PictureData::sizeOnly(width, height);
        return;
    }
    auto blank = PictureData::blank(width, height, allocate);
    if (!blank)
        throw PictureError(std::string(OutOfResourcesMessage));
    data = std::move(blank);
}

void Picture::loadFromFile(const std::string& name, const BlockAllocator& allocate)
{
    data = readPictureFile(name, allocate);
}

void Picture::loadFromBytes(std::span<const std::uint8_t> file, const BlockAllocator& allocate)
{
    data = readPictureBytes(file, allocate);
}

void Picture::loadFromProgramBytes(std::span<const std::uint8_t> file)
{
    data = viewPictureBytes(file);
}

const void* Picture::dataIdentity() const
{
    return data && data->hasPixels() ? data->block().data() : nullptr;
}

} // namespace pictures

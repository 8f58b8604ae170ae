#pragma once

#include "pictures/internal/picturedata.h"
#include "pictures/picture.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace pictures {

// Reading a BMP file into the data a picture keeps: the data after the 14-byte file header
// becomes the picture's block, taken from `allocate`. Both return null for a file of length 0
// (an empty picture) and throw PictureError with the player's message when the file cannot be
// used.

// Opens the picture file `name` (relative to the working directory) read-only and exclusively,
// reads it whole and closes it, also when reading fails. When no file has exactly that name, the
// one entry of the working directory whose name matches it ignoring ASCII letter case is read
// instead; when several do, none is chosen and the file cannot be opened.
std::shared_ptr<const PictureData> readPictureFile(
    const std::string& name, const BlockAllocator& allocate);

// The same reading for a whole file held in memory.
std::shared_ptr<const PictureData> readPictureBytes(
    std::span<const std::uint8_t> file, const BlockAllocator& allocate);

// The same reading for a whole file in memory that outlives every picture read from it: the
// block is viewed where it lies, not copied.
std::shared_ptr<const PictureData> viewPictureBytes(std::span<const std::uint8_t> file);

} // namespace pictures

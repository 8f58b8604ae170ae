#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The layout of a Windows BMP file, all of it that the pictures know: the file header, the two
// bitmap headers the game reads, where the masks, the colour table and the pixels lie, and the
// header of a blank picture. All numbers are little-endian.
namespace pictures {

// The file header: "BM", the file size, two reserved words and the pixel offset. Only the
// signature is read; the rest of the file is the picture's block.
inline constexpr std::size_t FileHeaderSize = 14;
bool hasBmpSignature(std::span<const std::uint8_t, FileHeaderSize> fileHeader);

// The values of a BMP file's compression field that drawing knows.
enum class Compression : std::uint32_t {
    None = 0,
    Rle8 = 1,
    Rle4 = 2,
    BitFields = 3,
};

// What the bitmap header at the start of a picture's block says, with the places of the masks,
// the colour table and the pixels in the block. The counts and offsets are as claimed: they may
// reach past the end of the block, and whoever reads there must check.
struct BmpFormat
{
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    // Where the three colour masks of bit-field compression lie: right after a 40-byte header,
    // before the colour table.
    std::uint64_t maskOffset = 0;
    std::uint64_t paletteOffset = 0;
    std::uint64_t paletteEntrySize = 0;
    std::uint64_t paletteEntries = 0;
    std::uint64_t pixelOffset = 0;
};

enum class HeaderCheck {
    Known,
    Truncated,
    UnknownSize,
};

// Reads the Windows information header (40 bytes) or the OS/2 core header (12 bytes) at the
// start of `block`. Fills `format` only when the result is Known.
HeaderCheck readBmpFormat(std::span<const std::uint8_t> block, BmpFormat& format);

// The block of a blank picture is the 40-byte header of a 24-bit picture; its rows, all white,
// are not stored.
inline constexpr std::size_t BlankHeaderSize = 40;
// The length of a 24-bit picture's pixel data, rows padded to four bytes.
std::uint64_t rgb24PixelBytes(int width, int height);
// Writes the 40-byte header of a width × height, 24-bit picture at `header`.
void writeRgb24Header(std::uint8_t* header, int width, int height);

// Little-endian fields; the caller has checked that the bytes are there. Inline, because the
// pixel loops read one per pixel.
inline std::uint16_t readUint16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

inline std::uint32_t readUint32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
        | std::uint32_t(bytes[3]) << 24;
}

inline std::uint64_t readUint64(const std::uint8_t* bytes)
{
    return std::uint64_t(readUint32(bytes)) | std::uint64_t(readUint32(bytes + 4)) << 32;
}

} // namespace pictures

/*
 * Turns the bitmap header at the start of a picture's block into a BmpFormat, and writes the
 * header that a blank 24-bit picture's block consists of. readBmpFormat checks the header size
 * before it reads any field. It then places the masks, the colour table and the pixels one after
 * another from the header's end, so the pixel offset is computed here and not taken from the file
 * header. writeRgb24Header produces a header that readBmpFormat reads back as a known 24-bit
 * picture with no colour table.
 */
#include "pictures/internal/bmpformat.h"

#include <algorithm>

namespace pictures {

namespace {

constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint64_t MaskBytes = 12;

// The colour-table length assumed when the header gives none: one entry per index for the indexed
// depths, and none for other depths.
std::uint64_t defaultPaletteEntries(std::uint16_t bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

void writeUint16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void writeUint32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

bool hasBmpSignature(std::span<const std::uint8_t, FileHeaderSize> fileHeader)
{
    return fileHeader[0] == 'B' && fileHeader[1] == 'M';
}

HeaderCheck readBmpFormat(std::span<const std::uint8_t> block, BmpFormat& format)
{
    if (block.size() < 4)
        return HeaderCheck::Truncated;
    const std::uint32_t headerSize = readUint32(block.data());
    // Any other size, larger headers included, is refused before a field is read.
    if (headerSize != InfoHeaderSize && headerSize != CoreHeaderSize)
        return HeaderCheck::UnknownSize;
    if (block.size() < headerSize)
        return HeaderCheck::Truncated;

    const std::uint8_t* header = block.data();
    BmpFormat read;
    read.headerSize = headerSize;
    read.maskOffset = headerSize;
    read.paletteOffset = headerSize;
    if (headerSize == InfoHeaderSize) {
        read.width = static_cast<std::int32_t>(readUint32(header + 4));
        read.height = static_cast<std::int32_t>(readUint32(header + 8));
        read.bitsPerPixel = readUint16(header + 14);
        read.compression = readUint32(header + 16);
        const std::uint32_t coloursUsed = readUint32(header + 32);
        // The 12 mask bytes sit between the header and the colour table, so a 40-byte header puts
        // the table at 52.
        if (read.compression == static_cast<std::uint32_t>(Compression::BitFields))
            read.paletteOffset += MaskBytes;
        read.paletteEntrySize = 4;
        read.paletteEntries
            = coloursUsed != 0 ? coloursUsed : defaultPaletteEntries(read.bitsPerPixel);
    } else {
        read.width = readUint16(header + 4);
        read.height = readUint16(header + 6);
        read.bitsPerPixel = readUint16(header + 10);
        read.compression = static_cast<std::uint32_t>(Compression::None);
        read.paletteEntrySize = 3;
        read.paletteEntries = defaultPaletteEntries(read.bitsPerPixel);
    }
    // For example, an 8-bit picture with an information header and a zero colours-used field gives
    // 40 + 256 × 4 = 1064; a 1-bit core header gives 12 + 2 × 3 = 18.
    read.pixelOffset = read.paletteOffset + read.paletteEntries * read.paletteEntrySize;
    format = read;
    return HeaderCheck::Known;
}

std::uint64_t rgb24PixelBytes(int width, int height)
{
    // Each row is padded to four bytes: width 3 gives 72 bits, (72 + 31) / 32 × 4 = 12 bytes.
    const std::uint64_t rowSize = (std::uint64_t(width) * 24 + 31) / 32 * 4;
    return rowSize * std::uint64_t(height);
}

void writeRgb24Header(std::uint8_t* header, int width, int height)
{
    // Zeroing leaves compression None and colours used 0, so the header reads back with no colour
    // table and pixels at offset 40.
    std::fill_n(header, BlankHeaderSize, std::uint8_t(0));
    writeUint32(header, InfoHeaderSize);
    writeUint32(header + 4, static_cast<std::uint32_t>(width));
    writeUint32(header + 8, static_cast<std::uint32_t>(height));
    writeUint16(header + 12, 1);
    writeUint16(header + 14, 24);
    writeUint32(header + 20, static_cast<std::uint32_t>(rgb24PixelBytes(width, height)));
}

} // namespace pictures

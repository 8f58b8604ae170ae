#include "pictures/internal/bmpdecoder.h"

#include <algorithm>
#include <bit>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace pictures {

namespace {

constexpr std::uint32_t Black = 0xFF000000;

std::uint32_t rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return 0xFF000000 | red << 16 | green << 8 | blue;
}

// The part of `block` from `offset` on, empty when the offset lies past its end.
std::span<const std::uint8_t> from(std::span<const std::uint8_t> block, std::uint64_t offset)
{
    return offset <= block.size() ? block.subspan(static_cast<std::size_t>(offset))
                                  : std::span<const std::uint8_t>();
}

// The loops below draw columns [left, end) of one stored row, all of which the row holds; the
// caller has checked that, so they test nothing per pixel.

void drawIndexed1(const std::uint8_t* row, std::size_t left, std::size_t end,
    const std::array<std::uint32_t, 256>& ofIndex,
    const std::array<std::array<std::uint32_t, 4>, 16>& ofNibble, std::uint32_t* out)
{
    // Whole bytes are drawn eight pixels at a time, the highest bit first; a row may start or
    // end mid-byte.
    const auto bitAt = [row](std::size_t x) { return row[x / 8] >> (7 - x % 8) & 1; };
    std::size_t x = left;
    for (; x < end && x % 8; ++x)
        *out++ = ofIndex[bitAt(x)];
    for (; x + 8 <= end; x += 8, out += 8) {
        const std::uint8_t eight = row[x / 8];
        std::copy_n(ofNibble[eight >> 4].begin(), 4, out);
        std::copy_n(ofNibble[eight & 0xF].begin(), 4, out + 4);
    }
    for (; x < end; ++x)
        *out++ = ofIndex[bitAt(x)];
}

void drawIndexed4(const std::uint8_t* row, std::size_t left, std::size_t end,
    const std::array<std::uint32_t, 256>& ofIndex,
    const std::array<std::array<std::uint32_t, 2>, 256>& ofByte, std::uint32_t* out)
{
    // Whole bytes are drawn a pair of pixels at a time; a row may start or end mid-byte.
    std::size_t x = left;
    if (x < end && x % 2)
        *out++ = ofIndex[row[x++ / 2] & 0xF];
    for (; x + 2 <= end; x += 2, out += 2)
        std::copy_n(ofByte[row[x / 2]].begin(), 2, out);
    if (x < end)
        *out++ = ofIndex[row[x / 2] >> 4];
}

void drawIndexed8(const std::uint8_t* row, std::size_t left, std::size_t end,
    const std::array<std::uint32_t, 256>& colours, std::uint32_t* out)
{
    for (std::size_t x = left; x < end; ++x)
        *out++ = colours[row[x]];
}

#if defined(__x86_64__)
// One question to the processor, on the first 24-bit row drawn. The compiler's own check asks a
// dozen before main, whether or not a picture is ever drawn, and in a virtual machine each
// costs microseconds.
bool hasSsse3()
{
    static const bool has = [] {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        __cpuid(1, eax, ebx, ecx, edx);
        return (ecx & bit_SSSE3) != 0;
    }();
    return has;
}

// Sixteen pixels from four 16-byte loads while the last load ends inside the row: one byte
// shuffle a load puts four pixels' blue, green and red in place, and clears the byte that alpha
// fills. Returns the first column it left to draw. A repaint of the view decodes every pixel of
// the picture, so this is most of what a key event costs.
__attribute__((target("ssse3"))) std::size_t drawRgb24Sixteens(const std::uint8_t* row,
    std::size_t left, std::size_t end, std::size_t rowBytes, std::uint32_t* out)
{
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(Black));
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    std::size_t x = left;
    for (; x + 16 <= end && x * 3 + 52 <= rowBytes; x += 16, out += 16) {
        for (std::size_t four = 0; four < 4; ++four) {
            const __m128i bytes
                = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + (x + four * 4) * 3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + four * 4),
                _mm_or_si128(_mm_shuffle_epi8(bytes, spread), alpha));
        }
    }
    return x;
}
#endif

// `rowBytes` is the length of the row, so the last pixel, which may end the row, is not read
// as a whole word.
void drawRgb24(const std::uint8_t* row, std::size_t left, std::size_t end, std::size_t rowBytes,
    std::uint32_t* out)
{
    std::size_t x = left;
#if defined(__x86_64__)
    if (hasSsse3()) {
        x = drawRgb24Sixteens(row, left, end, rowBytes, out);
        out += x - left;
    }
#endif
    // Four pixels from two 64-bit loads while eight bytes follow the third pixel in the row, then
    // one 32-bit load a pixel while a fourth byte follows it; the bytes past blue, green and red
    // are masked off.
    const std::size_t quadEnd = rowBytes >= 14 ? std::clamp((rowBytes - 14) / 3 + 4, x, end) : x;
    for (; x + 4 <= quadEnd; x += 4, out += 4) {
        const std::uint64_t first = readUint64(row + x * 3);
        const std::uint64_t second = readUint64(row + x * 3 + 6);
        out[0] = Black | (std::uint32_t(first) & 0xFFFFFF);
        out[1] = Black | (std::uint32_t(first >> 24) & 0xFFFFFF);
        out[2] = Black | (std::uint32_t(second) & 0xFFFFFF);
        out[3] = Black | (std::uint32_t(second >> 24) & 0xFFFFFF);
    }
    const std::size_t wordEnd = rowBytes >= 4 ? std::clamp((rowBytes - 4) / 3 + 1, x, end) : x;
    for (; x < wordEnd; ++x)
        *out++ = Black | (readUint32(row + x * 3) & 0xFFFFFF);
    for (; x < end; ++x, ++out) {
        const std::uint8_t* bgr = row + x * 3;
        *out = rgb(bgr[2], bgr[1], bgr[0]);
    }
}

void drawRgb32(const std::uint8_t* row, std::size_t left, std::size_t end, std::uint32_t* out)
{
    for (std::size_t x = left; x < end; ++x)
        *out++ = Black | (readUint32(row + x * 4) & 0xFFFFFF);
}

} // namespace

BmpDecoder::Channel BmpDecoder::Channel::of(std::uint32_t mask)
{
    if (mask == 0)
        return {};
    const int shift = std::countr_zero(mask);
    return {mask, shift, static_cast<int>(std::bit_width(mask >> shift))};
}

std::uint32_t BmpDecoder::Channel::value(std::uint32_t pixel) const
{
    if (bits == 0)
        return 0;
    const std::uint64_t raw = (pixel & mask) >> shift;
    if (bits >= 8)
        return static_cast<std::uint32_t>(raw >> (bits - 8));
    return static_cast<std::uint32_t>(raw * 255 / ((std::uint64_t(1) << bits) - 1));
}

BmpDecoder::BmpDecoder(
    std::span<const std::uint8_t> block, const BmpFormat& format, std::int64_t rows)
    : rows(rows)
    , topDown(format.height < 0)
{
    const auto compression = static_cast<Compression>(format.compression);
    const std::uint16_t depth = format.bitsPerPixel;
    rowSize = (std::uint64_t(std::max(format.width, 0)) * depth + 31) / 32 * 4;
    paletteEntrySize = static_cast<std::size_t>(format.paletteEntrySize);
    const std::span<const std::uint8_t> table = from(block, format.paletteOffset);
    const std::uint64_t entries
        = std::min<std::uint64_t>(format.paletteEntries, table.size() / paletteEntrySize);
    palette = table.first(static_cast<std::size_t>(entries * paletteEntrySize));
    pixels = from(block, format.pixelOffset);

    if (compression == Compression::None) {
        switch (depth) {
        case 1:
            kind = Kind::Indexed1;
            break;
        case 4:
            kind = Kind::Indexed4;
            break;
        case 8:
            kind = Kind::Indexed8;
            break;
        case 16:
            kind = Kind::Masked16;
            setMasks(0x7C00, 0x03E0, 0x001F);
            break;
        case 24:
            kind = Kind::Rgb24;
            break;
        case 32:
            kind = Kind::Masked32;
            setMasks(0xFF0000, 0x00FF00, 0x0000FF);
            break;
        }
    } else if (compression == Compression::Rle8 && depth == 8) {
        kind = Kind::Rle8;
    } else if (compression == Compression::Rle4 && depth == 4) {
        kind = Kind::Rle4;
    } else if (compression == Compression::BitFields && (depth == 16 || depth == 32)) {
        kind = depth == 16 ? Kind::Masked16 : Kind::Masked32;
        const std::span<const std::uint8_t> masks = from(block, format.maskOffset);
        if (masks.size() >= 12)
            setMasks(readUint32(masks.data()), readUint32(masks.data() + 4),
                readUint32(masks.data() + 8));
    }
}

void BmpDecoder::setMasks(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask)
{
    red = Channel::of(redMask);
    green = Channel::of(greenMask);
    blue = Channel::of(blueMask);
}

std::uint32_t BmpDecoder::paletteColour(std::uint32_t index) const
{
    const std::uint64_t at = std::uint64_t(index) * paletteEntrySize;
    if (at >= palette.size())
        return Black;
    return rgb(palette[at + 2], palette[at + 1], palette[at]);
}

void BmpDecoder::fillIndexedColours(IndexedColours& colours) const
{
    for (std::uint32_t index = 0; index < colours.ofIndex.size(); ++index)
        colours.ofIndex[index] = paletteColour(index);
    if (kind == Kind::Indexed4) {
        for (std::uint32_t byte = 0; byte < colours.ofFourBitByte.size(); ++byte)
            colours.ofFourBitByte[byte] = {colours.ofIndex[byte >> 4], colours.ofIndex[byte & 0xF]};
    } else if (kind == Kind::Indexed1) {
        for (std::uint32_t nibble = 0; nibble < colours.ofOneBitNibble.size(); ++nibble) {
            for (std::uint32_t bit = 0; bit < 4; ++bit)
                colours.ofOneBitNibble[nibble][bit] = colours.ofIndex[nibble >> (3 - bit) & 1];
        }
    }
}

std::uint32_t BmpDecoder::maskedColour(std::uint32_t pixel) const
{
    return rgb(red.value(pixel), green.value(pixel), blue.value(pixel));
}

// The usual 32-bit layout, blue in the lowest byte, needs no shifting or scaling.
bool BmpDecoder::hasPlainMasks32() const
{
    return red.mask == 0xFF0000 && green.mask == 0x00FF00 && blue.mask == 0x0000FF;
}

void BmpDecoder::drawMasked16(
    const std::uint8_t* row, std::size_t left, std::size_t end, std::uint32_t* out) const
{
    for (std::size_t x = left; x < end; ++x)
        *out++ = maskedColour(readUint16(row + x * 2));
}

void BmpDecoder::drawMasked32(
    const std::uint8_t* row, std::size_t left, std::size_t end, std::uint32_t* out) const
{
    for (std::size_t x = left; x < end; ++x)
        *out++ = maskedColour(readUint32(row + x * 4));
}

std::span<const std::uint8_t> BmpDecoder::storedRow(std::int64_t y) const
{
    const auto stored = static_cast<std::uint64_t>(topDown ? y : rows - 1 - y);
    if (rowSize == 0 || pixels.empty() || stored > (pixels.size() - 1) / rowSize)
        return {};
    const std::uint64_t start = stored * rowSize;
    return pixels.subspan(
        static_cast<std::size_t>(start), std::min<std::uint64_t>(rowSize, pixels.size() - start));
}

std::size_t BmpDecoder::columnsHeld(std::size_t rowBytes) const
{
    switch (kind) {
    case Kind::Indexed1:
        return rowBytes * 8;
    case Kind::Indexed4:
        return rowBytes * 2;
    case Kind::Indexed8:
        return rowBytes;
    case Kind::Masked16:
        return rowBytes / 2;
    case Kind::Rgb24:
        return rowBytes / 3;
    case Kind::Masked32:
        return rowBytes / 4;
    case Kind::Rle8:
    case Kind::Rle4:
    case Kind::Unknown:
        break;
    }
    return 0;
}

void BmpDecoder::drawRow(std::span<const std::uint8_t> row, std::size_t left, std::size_t right,
    const IndexedColours& colours, std::uint32_t* out) const
{
    // The bounds are settled here once, so the loops below read every column they are given.
    const std::size_t end = std::clamp(columnsHeld(row.size()), left, right);
    const std::uint8_t* bytes = row.data();
    switch (kind) {
    case Kind::Indexed1:
        drawIndexed1(bytes, left, end, colours.ofIndex, colours.ofOneBitNibble, out);
        break;
    case Kind::Indexed4:
        drawIndexed4(bytes, left, end, colours.ofIndex, colours.ofFourBitByte, out);
        break;
    case Kind::Indexed8:
        drawIndexed8(bytes, left, end, colours.ofIndex, out);
        break;
    case Kind::Masked16:
        drawMasked16(bytes, left, end, out);
        break;
    case Kind::Rgb24:
        drawRgb24(bytes, left, end, row.size(), out);
        break;
    case Kind::Masked32:
        if (hasPlainMasks32())
            drawRgb32(bytes, left, end, out);
        else
            drawMasked32(bytes, left, end, out);
        break;
    case Kind::Rle8:
    case Kind::Rle4:
    case Kind::Unknown:
        break;
    }
    // Columns past the end of a short row have no data.
    std::fill(out + (end - left), out + (right - left), Black);
}

void BmpDecoder::draw(
    int left, int top, int right, int bottom, std::uint32_t* origin, std::ptrdiff_t stride) const
{
    if (kind == Kind::Rle8 || kind == Kind::Rle4) {
        drawRunLength(left, top, right, bottom, origin, stride);
        return;
    }
    // Only the indexed depths read the tables, so only they fill them.
    IndexedColours colours;
    if (kind == Kind::Indexed1 || kind == Kind::Indexed4 || kind == Kind::Indexed8)
        fillIndexedColours(colours);
    for (int y = top; y < bottom; ++y, origin += stride)
        drawRow(storedRow(y), std::size_t(left), std::size_t(right), colours, origin);
}

void BmpDecoder::drawRunLength(
    int left, int top, int right, int bottom, std::uint32_t* origin, std::ptrdiff_t stride) const
{
    // Pixels the runs never reach stay black, like a fresh bitmap on screen.
    for (int y = top; y < bottom; ++y)
        std::fill(origin + (y - top) * stride, origin + (y - top) * stride + (right - left), Black);

    // Rows are counted in the order they are stored: only those inside [first, last] are drawn,
    // and decoding stops after the last one.
    const std::int64_t first = topDown ? top : rows - bottom;
    const std::int64_t last = topDown ? bottom - 1 : rows - 1 - top;
    const bool fourBits = kind == Kind::Rle4;
    const std::uint8_t* stream = pixels.data();
    const std::size_t size = pixels.size();

    std::int64_t x = 0;
    std::int64_t row = 0;
    // Puts `count` pixels from column x on; the i-th has the colour index indexAt(i).
    const auto put = [&](std::int64_t count, auto indexAt) {
        if (row < first || row > last)
            return;
        const std::int64_t y = topDown ? row : rows - 1 - row;
        std::uint32_t* line = origin + (y - top) * stride;
        const std::int64_t from = std::max<std::int64_t>(x, left);
        const std::int64_t to = std::min<std::int64_t>(x + count, right);
        for (std::int64_t column = from; column < to; ++column)
            line[column - left] = paletteColour(static_cast<std::uint32_t>(indexAt(column - x)));
    };

    std::size_t at = 0;
    while (at + 2 <= size && row <= last) {
        const std::uint8_t count = stream[at];
        const std::uint8_t value = stream[at + 1];
        at += 2;
        if (count > 0) {
            put(count, [&](std::int64_t i) -> std::uint32_t {
                if (!fourBits)
                    return value;
                return i % 2 ? value & 0xF : value >> 4;
            });
            x += count;
        } else if (value == 0) {
            ++row;
            x = 0;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (at + 2 > size)
                break;
            x += stream[at];
            row += stream[at + 1];
            at += 2;
        } else {
            // A literal run of `value` indices, padded to a whole number of 16-bit words.
            const std::size_t bytes = fourBits ? (value + 1) / 2 : value;
            const std::size_t available = std::min(bytes, size - at);
            const std::int64_t usable = fourBits ? std::int64_t(available) * 2 : available;
            const std::uint8_t* literal = stream + at;
            put(std::min<std::int64_t>(value, usable), [&](std::int64_t i) -> std::uint32_t {
                if (!fourBits)
                    return literal[i];
                return i % 2 ? literal[i / 2] & 0xF : literal[i / 2] >> 4;
            });
            if (available < bytes)
                break;
            x += value;
            at += bytes + bytes % 2;
        }
    }
}

} // namespace pictures

/*
 * Builds test pictures of one colour with at most one pixel of another: bmpwriter turns them into
 * 24-bit BMP bytes, which solidPicture loads as a pictures::Picture and writeFile saves.
 */
#include "testpictures.h"

#include "bmpwriter.h"

#include <fstream>

std::vector<std::uint8_t> solidBmp(int width, int height, QColor colour, SpotPixel spot)
{
    return bmpwriter::rgb24File(width, height, [&](int x, int y) {
        const QColor& pixel = (x == spot.x && y == spot.y) ? spot.colour : colour;
        // QRgb keeps alpha in its top byte; the mask leaves only red, green and blue.
        return static_cast<std::uint32_t>(pixel.rgb() & 0xFFFFFF);
    });
}

pictures::Picture solidPicture(int width, int height, QColor colour, SpotPixel spot)
{
    pictures::Picture picture;
    picture.loadFromBytes(solidBmp(width, height, colour, spot));
    return picture;
}

void writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(name, std::ios::binary);
    file.write(
        reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

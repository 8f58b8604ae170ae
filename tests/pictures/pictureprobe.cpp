// Reads picture files made by other tools with the game's own reader, for the tests of the
// README's recipes and of scripts/zoddle-pictures.
//
//   pictureprobe FILE [X,Y ...]
//
// Prints the picture's width and height, then one line "X,Y RRGGBB" for each point asked for,
// as the view would draw it. A file the game refuses prints the player's message and exits 1.
#include "pictures/picture.h"
#include "pictures/pictureerror.h"
#include "pictures/picturerenderer.h"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: pictureprobe FILE [X,Y ...]\n";
        return 2;
    }
    pictures::Picture picture;
    try {
        picture.loadFromFile(argv[1]);
    } catch (const pictures::PictureError& error) {
        std::cout << error.what() << '\n';
        return 1;
    }
    std::cout << picture.width() << ' ' << picture.height() << '\n';
    for (int i = 2; i < argc; ++i) {
        int x = 0, y = 0;
        if (std::sscanf(argv[i], "%d,%d", &x, &y) != 2) {
            std::cerr << "not a point: " << argv[i] << '\n';
            return 2;
        }
        std::uint32_t pixel = 0;
        if (pictures::PictureRenderer::draw(picture, {x, y, 1, 1}, &pixel, 1).width != 1) {
            std::cerr << "outside the picture: " << argv[i] << '\n';
            return 2;
        }
        char colour[7];
        std::snprintf(colour, sizeof colour, "%06X", unsigned(pixel & 0xFFFFFF));
        std::cout << x << ',' << y << ' ' << colour << '\n';
    }
    return 0;
}

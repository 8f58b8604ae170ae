// Reading the five picture files the way the window's creation does, from the working directory,
// and drawing one 200 × 150 frame of a picture at each bit depth the game is made for.
#include "bmpwriter.h"
#include "pictures/picture.h"
#include "pictures/picturerenderer.h"
#include "pictures/pictureset.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr int FrameWidth = 200;
constexpr int FrameHeight = 150;

// A whole 200 × 150 BMP file: bottom row first, rows padded to four bytes, a grey-ramp colour
// table for the indexed depths, and pixel bytes that vary so no run repeats.
std::vector<std::uint8_t> bmpFile(int bitsPerPixel)
{
    using namespace bmpwriter;
    const std::uint32_t colours = bitsPerPixel <= 8 ? 1U << bitsPerPixel : 0;
    const std::uint32_t pixelsSize = rowBytes(FrameWidth, bitsPerPixel) * FrameHeight;
    Bytes block = infoHeader(
        FrameWidth, FrameHeight, static_cast<std::uint16_t>(bitsPerPixel), 0, 0, pixelsSize);
    for (std::uint32_t index = 0; index < colours; ++index) {
        const auto grey = static_cast<std::uint8_t>(index * 255 / (colours - 1));
        block.insert(block.end(), {grey, grey, grey, 0});
    }
    const std::uint32_t rowSize = rowBytes(FrameWidth, bitsPerPixel);
    for (std::uint32_t at = 0; at < pixelsSize; ++at)
        block.push_back(static_cast<std::uint8_t>(at * 7 + at / rowSize));
    return bmpwriter::bmpFile(block, 14 + 40 + colours * 4);
}

// The five game pictures made blank and read from DATA1.bmp to DATA5.bmp.
void ReadFiveSamples(benchmark::State& state)
{
    for (auto _ : state) {
        std::optional<pictures::Picture> read[pictures::PictureCount];
        pictures::createAndLoadPictures({&read[0], &read[1], &read[2], &read[3], &read[4]});
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(ReadFiveSamples)->Unit(benchmark::kMicrosecond);

// One whole frame of a 200 × 150 picture turned into 32-bit pixels; the argument is the depth.
void DrawFrame(benchmark::State& state)
{
    const std::vector<std::uint8_t> file = bmpFile(static_cast<int>(state.range(0)));
    pictures::Picture picture;
    picture.loadFromBytes(file);
    std::vector<std::uint32_t> frame(FrameWidth * FrameHeight);
    for (auto _ : state) {
        pictures::PictureRenderer::draw(
            picture, {0, 0, FrameWidth, FrameHeight}, frame.data(), FrameWidth);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DrawFrame)->Arg(1)->Arg(4)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond);

} // namespace

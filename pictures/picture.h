#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace pictures {

class PictureData;

// The memory a picture keeps its data in.
using Block = std::unique_ptr<std::uint8_t[]>;
// Hands out that memory; returns null when there is none to be had. Tests pass one that fails.
using BlockAllocator = std::function<Block(std::size_t size)>;

// The largest block a picture may claim. The game's own pictures take about 90 KB and even a
// 4000 × 4000 picture at 32 bits per pixel fits; a larger claim comes from a broken or hostile
// file, and the kernel would grant it lazily and kill the game later instead of saying no now.
inline constexpr std::size_t MaxBlockSize = 64 * 1024 * 1024;

// Takes the memory from the heap; also returns null for sizes above MaxBlockSize.
Block allocateBlock(std::size_t size);

// A bitmap picture: empty (0 × 0, no pixels), blank (sized, all white) or loaded from a BMP
// file. Copies share the pixel data; nothing ever changes loaded data in place. Every operation
// takes the memory for pixels and file data from `allocate`.
class Picture
{
public:
    Picture();

    int width() const;
    int height() const;

    // Changing a side makes the picture blank, all white, once both sides are above 0, and
    // until then leaves it without pixels. Throws PictureError ("ｼｽﾃﾑ ﾘｿｰｽが足りません") when
    // the memory for the blank cannot be had, and the picture stays as it was.
    void setWidth(int width, const BlockAllocator& allocate = allocateBlock);
    void setHeight(int height, const BlockAllocator& allocate = allocateBlock);

    // Reads a BMP file named relative to the working directory, read-only and exclusively; when
    // no file has exactly that name, the one entry there whose name matches it ignoring ASCII
    // letter case. A file of length 0 makes the picture empty. On failure, throws PictureError
    // with the player's message and leaves the picture as it was.
    void loadFromFile(const std::string& name, const BlockAllocator& allocate = allocateBlock);
    // The same reading for a whole BMP file held in memory.
    void loadFromBytes(
        std::span<const std::uint8_t> file, const BlockAllocator& allocate = allocateBlock);
    // The same reading for a BMP file built into the program, whose bytes last as long as it
    // does: the picture keeps them where they are instead of copying them.
    void loadFromProgramBytes(std::span<const std::uint8_t> file);

    // Identifies the shared pixel data: equal for copies, null for a picture without pixels.
    const void* dataIdentity() const;

private:
    friend class PictureRenderer;
    void resize(int width, int height, const BlockAllocator& allocate);

    std::shared_ptr<const PictureData> data;
};

} // namespace pictures

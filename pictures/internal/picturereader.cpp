#include "pictures/internal/picturereader.h"

#include "pictures/pictureerror.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace pictures {

namespace {

// Fills the span with the next bytes of the file; false when they cannot be read.
using ReadNext = std::function<bool(std::span<std::uint8_t> into)>;

[[noreturn]] void fail(std::string_view message)
{
    throw PictureError(std::string(message));
}

// What the header at the start of a file's block says.
BmpFormat blockFormat(std::span<const std::uint8_t> block)
{
    // A block too short for its own header is a read past the end of the file. Everything after
    // the header (colour table, pixels) may be short or missing: drawing stops at the block's end.
    BmpFormat format;
    switch (readBmpFormat(block, format)) {
    case HeaderCheck::Known:
        break;
    case HeaderCheck::Truncated:
        fail(ReadErrorMessage);
    case HeaderCheck::UnknownSize:
        fail(InvalidImageMessage);
    }
    return format;
}

// Reads a BMP file of `length` bytes from its start.
std::shared_ptr<const PictureData> readBmp(
    std::uint64_t length, const ReadNext& readNext, const BlockAllocator& allocate)
{
    if (length == 0)
        return nullptr;

    std::array<std::uint8_t, FileHeaderSize> fileHeader;
    if (length < FileHeaderSize || !readNext(fileHeader))
        fail(ReadErrorMessage);
    if (!hasBmpSignature(fileHeader))
        fail(InvalidImageMessage);

    const std::uint64_t blockSize = length - FileHeaderSize;
    Block block = blockSize <= MaxBlockSize ? allocate(blockSize) : nullptr;
    if (!block)
        fail(OutOfMemoryMessage);
    const std::span<std::uint8_t> bytes(block.get(), blockSize);
    if (!readNext(bytes))
        fail(ReadErrorMessage);

    return PictureData::loaded(std::move(block), blockSize, blockFormat(bytes));
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd)
        : fd(fd)
    { }
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd; }

private:
    int fd;
};

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

// Pictures copied from systems that ignore letter case arrive as "data1.bmp" or "DATA1.BMP".
std::optional<std::string> findIgnoringCase(const std::string& name)
{
    DIR* directory = ::opendir(".");
    if (!directory)
        return std::nullopt;
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(directory)) {
        if (equalIgnoringAsciiCase(entry->d_name, name))
            matches.emplace_back(entry->d_name);
    }
    ::closedir(directory);
    if (matches.size() != 1)
        return std::nullopt;
    return matches.front();
}

int openReadOnly(const std::string& name)
{
    // Non-blocking so that a FIFO or a device under the name cannot hang the game at start.
    return ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

int openPictureFile(const std::string& name)
{
    const int fd = openReadOnly(name);
    if (fd >= 0 || errno != ENOENT || name.find('/') != std::string::npos)
        return fd;
    const auto other = findIgnoringCase(name);
    return other ? openReadOnly(*other) : -1;
}

// Maps the fresh pages of `into` in one call: the kernel would otherwise take a fault for each
// page while it copies the file into them. Where it cannot, the faults come as before. A span
// smaller than a page, such as the file header on the stack, is left alone: the call would cost
// more than the one fault it could save.
void prefault(std::span<std::uint8_t> into)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    if (into.size() < page)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(into.data()) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(into.data()) + into.size();
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
}

bool readFully(int fd, std::span<std::uint8_t> into)
{
    prefault(into);
    while (!into.empty()) {
        const ssize_t got = ::read(fd, into.data(), into.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into = into.subspan(static_cast<std::size_t>(got));
    }
    return true;
}

// Another program's lock keeps the file from us. A file system that cannot lock it otherwise
// has it read unlocked: NFS, for one, locks a file exclusively only when it is open for writing.
bool heldByAnotherProgram(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

} // namespace

std::shared_ptr<const PictureData> readPictureFile(
    const std::string& name, const BlockAllocator& allocate)
{
    const FileDescriptor file(openPictureFile(name));
    struct stat status;
    // Only a regular file is a picture file.
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || heldByAnotherProgram(file.get()))
        throw PictureError(cannotOpenFileMessage(name));

    const auto readNext = [&](std::span<std::uint8_t> into) { return readFully(file.get(), into); };
    return readBmp(static_cast<std::uint64_t>(status.st_size), readNext, allocate);
}

std::shared_ptr<const PictureData> readPictureBytes(
    std::span<const std::uint8_t> file, const BlockAllocator& allocate)
{
    std::size_t position = 0;
    const auto readNext = [&](std::span<std::uint8_t> into) {
        if (into.size() > file.size() - position)
            return false;
        std::copy_n(file.begin() + position, into.size(), into.begin());
        position += into.size();
        return true;
    };
    return readBmp(file.size(), readNext, allocate);
}

std::shared_ptr<const PictureData> viewPictureBytes(std::span<const std::uint8_t> file)
{
    if (file.empty())
        return nullptr;
    if (file.size() < FileHeaderSize)
        fail(ReadErrorMessage);
    if (!hasBmpSignature(file.first<FileHeaderSize>()))
        fail(InvalidImageMessage);
    const auto block = file.subspan(FileHeaderSize);
    return PictureData::viewing(block, blockFormat(block));
}

} // namespace pictures

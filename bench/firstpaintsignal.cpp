#include "firstpaintsignal.h"

#include "monotonicclock.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace bench {

namespace {

struct PhaseEnd
{
    const char* name = nullptr;
    long long processCpu = 0;
    long long threadCpu = 0;
};

// A fixed store, so that taking a note allocates nothing in the start-up it measures.
std::array<PhaseEnd, 8> phaseEnds;
std::size_t phaseCount = 0;

std::string phaseLine(const PhaseEnd& end)
{
    return "phase " + std::string(end.name) + " " + std::to_string(end.processCpu) + " "
        + std::to_string(end.threadCpu) + "\n";
}

} // namespace

void markStartupPhase(const char* name)
{
    if (phaseCount < phaseEnds.size())
        phaseEnds[phaseCount++] = {name, processCpuNanoseconds(), threadCpuNanoseconds()};
}

void signalFirstPaint()
{
    const long long paintedAt = monotonicNanoseconds();
    const PhaseEnd painted {"painted", processCpuNanoseconds(), threadCpuNanoseconds()};
    const char* fd = std::getenv("ZODDLE_FIRST_PAINT_FD");
    if (fd == nullptr)
        return;
    std::string lines;
    for (std::size_t index = 0; index < phaseCount; ++index)
        lines += phaseLine(phaseEnds[index]);
    lines += phaseLine(painted);
    lines += "paint " + std::to_string(paintedAt) + " " + std::to_string(painted.processCpu) + "\n";
    // One write of less than a pipe's atomic size; a failure only costs this run its figure.
    [[maybe_unused]] const ssize_t written = write(std::atoi(fd), lines.data(), lines.size());
}

} // namespace bench

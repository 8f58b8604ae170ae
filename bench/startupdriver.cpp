// Starts each program in turn, alternating, and measures the time from exec to its first frame
// reaching the display server (the X server or the Wayland compositor the environment names),
// then its peak and steady resident memory, then runs COMMAND (through sh -c, with the program's
// process id added as its last argument) against it, such as a storm of key events, and measures
// its memory again.
//
//   startupdriver [--phases=FILE] [--maps=FOLDER] RUNS COMMAND NAME=PROGRAM...
//
// The child takes the monotonic clock just before exec and writes it into a pipe; the program's
// bench build writes the clock into the same pipe once its first frame has reached the server
// (see firstpaintsignal.h), with the CPU time it has used. Prints one tab-separated line per
// program: name, median, minimum and maximum start-up in milliseconds, median CPU time to the
// first paint in milliseconds, median peak and steady RSS in KiB after start-up, and the same
// two after COMMAND. With --phases, FILE gets one tab-separated line per program and start-up
// phase that its probe noted (see firstpaintsignal.h), in order: name, phase, and the median CPU
// time of the phase in milliseconds, all threads and the main thread alone. With --maps, FOLDER
// gets NAME.smaps for each program: its /proc/PID/smaps once steady after start-up, in its last
// run, which tells what its resident memory is made of.
#include "monotonicclock.h"
#include "processidle.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <numeric>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Phase
{
    std::string name;
    double cpuMs = 0;
    double mainThreadCpuMs = 0;
};

struct Run
{
    double startupMs = 0;
    double cpuMs = 0;
    long peakKib = 0;
    long steadyKib = 0;
    long peakAfterKib = 0;
    long steadyAfterKib = 0;
    // Each phase's own share, not the time used until its end.
    std::vector<Phase> phases;
};

struct Program
{
    std::string name;
    std::string path;
    std::vector<Run> runs;
};

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what);
}

struct FirstPaint
{
    double wallMs = 0;
    double cpuMs = 0;
    std::vector<Phase> phases;
};

// Reads "exec NS", any "phase NAME CPU-NS MAIN-THREAD-CPU-NS" and "paint NS CPU-NS" from the
// pipe, waiting at most 30 s in all.
FirstPaint readFirstPaint(int fd, const std::string& name)
{
    long long execAt = 0;
    long long paintAt = 0;
    long long cpuUsed = 0;
    FirstPaint result;
    long long phaseStart = 0;
    long long mainThreadPhaseStart = 0;
    std::string buffer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (paintAt == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry {fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            fail(name + ": no first paint within 30 s");
        char chunk[256];
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got <= 0)
            fail(name + ": ended before its first paint");
        buffer.append(chunk, static_cast<std::size_t>(got));
        std::size_t end;
        while ((end = buffer.find('\n')) != std::string::npos) {
            std::istringstream line(buffer.substr(0, end));
            buffer.erase(0, end + 1);
            std::string tag;
            line >> tag;
            if (tag == "exec") {
                line >> execAt;
            } else if (tag == "phase") {
                Phase phase;
                long long cpuAtEnd = 0;
                long long mainThreadCpuAtEnd = 0;
                line >> phase.name >> cpuAtEnd >> mainThreadCpuAtEnd;
                phase.cpuMs = static_cast<double>(cpuAtEnd - phaseStart) / 1e6;
                phase.mainThreadCpuMs
                    = static_cast<double>(mainThreadCpuAtEnd - mainThreadPhaseStart) / 1e6;
                phaseStart = cpuAtEnd;
                mainThreadPhaseStart = mainThreadCpuAtEnd;
                result.phases.push_back(phase);
            } else if (tag == "paint") {
                line >> paintAt >> cpuUsed;
            }
        }
    }
    if (execAt == 0)
        fail(name + ": painted without an exec time");
    result.wallMs = static_cast<double>(paintAt - execAt) / 1e6;
    result.cpuMs = static_cast<double>(cpuUsed) / 1e6;
    return result;
}

long statusKib(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::atol(line.c_str() + field.size() + 1);
    }
    fail("no " + field + " for process " + std::to_string(pid));
}

// Steady means no CPU time spent for 300 ms; a program that never settles is read after 3 s.
void waitUntilSteady(pid_t pid)
{
    using namespace std::chrono_literals;
    keystorm::waitUntilIdle(pid, 300ms, 3s);
}

void runCommand(const std::string& command)
{
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork: " + std::string(std::strerror(errno)));
    if (pid == 0) {
        // Its report is of no use here.
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("failed: " + command);
}

void copyFile(const std::string& from, const std::string& to)
{
    std::ifstream in(from);
    std::ofstream out(to);
    out << in.rdbuf();
    if (!in || !out)
        fail("cannot copy " + from + " to " + to);
}

Run runOnce(const Program& program, const std::string& command, const std::string& mapsFolder)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        fail("pipe: " + std::string(std::strerror(errno)));
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork: " + std::string(std::strerror(errno)));
    if (pid == 0) {
        // The write end must survive exec; the read end must not.
        const int writeEnd = dup(fds[1]);
        setenv("ZODDLE_FIRST_PAINT_FD", std::to_string(writeEnd).c_str(), 1);
        const std::string line = "exec " + std::to_string(bench::monotonicNanoseconds()) + "\n";
        if (write(writeEnd, line.data(), line.size()) < 0)
            _exit(126);
        execl(program.path.c_str(), program.path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    Run run;
    try {
        const FirstPaint firstPaint = readFirstPaint(fds[0], program.name);
        run.startupMs = firstPaint.wallMs;
        run.cpuMs = firstPaint.cpuMs;
        run.phases = firstPaint.phases;
        waitUntilSteady(pid);
        run.peakKib = statusKib(pid, "VmHWM");
        run.steadyKib = statusKib(pid, "VmRSS");
        if (!mapsFolder.empty())
            copyFile("/proc/" + std::to_string(pid) + "/smaps",
                mapsFolder + "/" + program.name + ".smaps");
        runCommand(command + " " + std::to_string(pid));
        waitUntilSteady(pid);
        run.peakAfterKib = statusKib(pid, "VmHWM");
        run.steadyAfterKib = statusKib(pid, "VmRSS");
    } catch (...) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(fds[0]);
        throw;
    }
    close(fds[0]);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return run;
}

template <typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1)
        return values[middle];
    return (values[middle - 1] + values[middle]) / 2;
}

template <typename T> using RunField = T Run::*;

template <typename T> T median(const std::vector<Run>& runs, RunField<T> field)
{
    std::vector<T> values;
    for (const Run& run : runs)
        values.push_back(run.*field);
    return median(std::move(values));
}

// The phases as the first run names them; a run that noted other phases would be a fault of the
// probe, and ends the measurement.
void writePhases(std::ostream& out, const Program& program)
{
    const std::vector<Phase>& named = program.runs.front().phases;
    for (std::size_t index = 0; index < named.size(); ++index) {
        std::vector<double> cpu;
        std::vector<double> mainThreadCpu;
        for (const Run& run : program.runs) {
            if (run.phases.size() != named.size() || run.phases[index].name != named[index].name)
                fail(program.name + ": the runs noted different start-up phases");
            cpu.push_back(run.phases[index].cpuMs);
            mainThreadCpu.push_back(run.phases[index].mainThreadCpuMs);
        }
        out << program.name << '\t' << named[index].name << '\t' << median(std::move(cpu)) << '\t'
            << median(std::move(mainThreadCpu)) << '\n';
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string phasesOption = "--phases=";
    const std::string mapsOption = "--maps=";
    std::string phasesPath;
    std::string mapsFolder;
    int first = 1;
    for (; first < argc && std::string(argv[first]).rfind("--", 0) == 0; ++first) {
        const std::string option = argv[first];
        if (option.rfind(phasesOption, 0) == 0 && option.size() > phasesOption.size()) {
            phasesPath = option.substr(phasesOption.size());
        } else if (option.rfind(mapsOption, 0) == 0 && option.size() > mapsOption.size()) {
            mapsFolder = option.substr(mapsOption.size());
        } else {
            std::cerr << "unknown option: " << option << '\n';
            return 2;
        }
    }
    if (argc < first + 3) {
        std::cerr << "usage: startupdriver [--phases=FILE] [--maps=FOLDER] RUNS COMMAND "
                     "NAME=PROGRAM...\n";
        return 2;
    }
    const int runs = std::atoi(argv[first]);
    if (runs < 1) {
        std::cerr << "not a number of runs: " << argv[first] << '\n';
        return 2;
    }
    const std::string command = argv[first + 1];
    std::vector<Program> programs;
    for (int index = first + 2; index < argc; ++index) {
        const std::string argument = argv[index];
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos) {
            std::cerr << "not NAME=PROGRAM: " << argument << '\n';
            return 2;
        }
        programs.push_back({argument.substr(0, equals), argument.substr(equals + 1), {}});
    }
    try {
        // Alternating spreads the machine's drifts evenly over the programs, and each program
        // must follow each other equally often: a start right after another program's key storm
        // costs more than one after a quiet moment. Rounds take the programs at the strides
        // from 1 to one less than their number that share no factor with it, in turn, so that
        // every round starts each program once; for a prime number of them (two or three here)
        // every ordered pair then comes up once in each cycle of strides, the step from one
        // round into the next included.
        const std::size_t count = programs.size();
        std::vector<std::size_t> strides {1};
        for (std::size_t stride = 2; stride < count; ++stride) {
            if (std::gcd(stride, count) == 1)
                strides.push_back(stride);
        }
        for (int round = 0; round < runs; ++round) {
            const std::size_t stride = strides[static_cast<std::size_t>(round) % strides.size()];
            for (std::size_t turn = 0; turn < count; ++turn) {
                Program& program = programs[(turn * stride) % count];
                program.runs.push_back(runOnce(program, command, mapsFolder));
                // Each run on the log, so that a median can be looked behind.
                const Run& run = program.runs.back();
                std::fprintf(stderr, "%s\t%d\t%.1f\t%.1f\n", program.name.c_str(), round,
                    run.startupMs, run.cpuMs);
            }
        }
    } catch (const std::exception& error) {
        std::cerr << "startupdriver: " << error.what() << '\n';
        return 1;
    }
    for (const Program& program : programs) {
        const auto [fastest, slowest]
            = std::minmax_element(program.runs.begin(), program.runs.end(),
                [](const Run& a, const Run& b) { return a.startupMs < b.startupMs; });
        std::printf("%s\t%.1f\t%.1f\t%.1f\t%.1f\t%ld\t%ld\t%ld\t%ld\n", program.name.c_str(),
            median(program.runs, &Run::startupMs), fastest->startupMs, slowest->startupMs,
            median(program.runs, &Run::cpuMs), median(program.runs, &Run::peakKib),
            median(program.runs, &Run::steadyKib), median(program.runs, &Run::peakAfterKib),
            median(program.runs, &Run::steadyAfterKib));
    }
    if (!phasesPath.empty()) {
        std::ofstream phases(phasesPath);
        try {
            for (const Program& program : programs)
                writePhases(phases, program);
        } catch (const std::exception& error) {
            std::cerr << "startupdriver: " << error.what() << '\n';
            return 1;
        }
        if (!phases) {
            std::cerr << "startupdriver: cannot write " << phasesPath << '\n';
            return 1;
        }
    }
    return 0;
}

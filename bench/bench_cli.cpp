// vexmal-cli encipher streaming a large text file to /dev/null: throughput and peak memory of the
// process, beside the batch path's time per letter in this process for the same key.
//
//   vexmal_cli_bench [megabytes]     (100 by default)

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/batch.h"
#include "settings/plugboard.h"

// Times a child process and an in-process loop on the same key and compares their cost per letter.
// A small and a large text go into a temporary folder, the command runs on both, and the fastest
// of three large runs is kept. The letter count returned while writing the text turns that run's
// time into nanoseconds per letter. The in-process figure is taken after the children have ended,
// so the two do not compete for the processor. The plug string is shared, but the ring setting is
// written out twice and the two must be kept equal by hand.
extern char** environ;

namespace {

// Passed whole to the child and cut into pairs by the in-process loop, which relies on exactly one
// blank between pairs.
constexpr const char* kPlugs = "AV BS CG DL FU HZ IN KM OW RX";

// Text that looks like prose: mostly letters of both cases, with blanks, punctuation and line
// ends, so the reader's skipping is measured too. Returns the number of letters written.
std::size_t WriteText(const std::filesystem::path& path, std::size_t bytes) {
    // 84 characters, 78 of them letters, so about 93 % of the text counts as letters; lower case
    // stands twice and is drawn twice as often as upper case.
    const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz   ,.\n";
    std::vector<char> block(1 << 20);
    std::uint32_t seed = 12345;
    std::size_t letters = 0;
    std::ofstream out(path, std::ios::binary);
    // Only whole 1 MiB blocks are written, so a size in between is rounded up: 1.5 MiB would give
    // 2 MiB. The callers pass multiples of 1 MiB, so their byte counts match the files.
    for (std::size_t written = 0; written < bytes; written += block.size()) {
        for (char& c : block) {
            seed = seed * 1664525u + 1013904223u;
            // The upper bits are used because the low bits of such a generator repeat quickly. The
            // first draw from seed 12345 gives 1337, and 1337 % 84 = 77 picks 'z'.
            c = alphabet[(seed >> 16) % alphabet.size()];
            letters += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        }
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    return letters;
}

struct ChildRun {
    // The raw wait status: 0 only for a normal exit with code 0. The -1 stays when the child could
    // not be started.
    int Status = -1;
    double Seconds = 0;
    long PeakKiB = 0;
};

ChildRun RunEncipher(const std::filesystem::path& file) {
    std::vector<std::string> words{VEXMAL_CLI, "encipher", "--plugs",    kPlugs,
                                   "--rings",  "BUL",      file.string()};
    std::vector<char*> argv;
    // These pointers lead into the strings of words, which must stay unchanged until the spawn;
    // the null pointer ends the list.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, VEXMAL_CLI, &actions, nullptr, argv.data(), environ) == 0) {
        struct rusage usage {};
        // wait4 reports the usage of this one child, so the peak of a large run cannot show up in
        // the figures of another.
        wait4(child, &run.Status, 0, &usage);
        run.PeakKiB = usage.ru_maxrss;
    }
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// The same key as the runs above, in this process.
double BatchNanosecondsPerLetter() {
    using namespace vexmal;
    MachineState machine;
    InitMachineTables(machine);
    for (RotorSlot slot : kSlotsRightToLeft) {
        // The child's "BUL" reads from left to right: B = 1 on the left, U = 20 in the middle, L =
        // 11 on the right.
        machine.RingSetting[ControlIndex(slot)] =
            static_cast<LetterIndex>(slot == RotorSlot::Left     ? 1
                                     : slot == RotorSlot::Middle ? 20
                                                                 : 11);
        InstallRotor(machine, slot, machine.SlotRotor[ControlIndex(slot)],
                     machine.RingSetting[ControlIndex(slot)]);
    }
    // Steps over a pair and its blank, 3 characters, but only 2 after the last pair, so that pair
    // lands on the terminator and the loop ends.
    for (const char* pair = kPlugs; pair[0] != '\0'; pair += pair[2] == '\0' ? 2 : 3) {
        RecordCable(machine, static_cast<LetterIndex>(pair[0] - 'A'),
                    static_cast<LetterIndex>(pair[1] - 'A'));
    }
    constexpr std::size_t kLetters = 1'000'000;
    std::vector<std::uint8_t> in(kLetters), out(kLetters);
    std::uint32_t seed = 12345;
    for (std::uint8_t& letter : in) {
        seed = seed * 1664525u + 1013904223u;
        letter = static_cast<std::uint8_t>((seed >> 16) % 26);
    }
    double best = 1e9;
    for (int round = 0; round < 20; ++round) {
        const auto start = std::chrono::steady_clock::now();
        EncipherBatch(machine, in.data(), out.data(), kLetters);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, seconds * 1e9 / kLetters);
    }
    // The volatile read gives the output a use, so the compiler cannot treat the enciphering as
    // dead work.
    volatile std::uint8_t sink = out[kLetters / 2];
    (void)sink;
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    // The process id keeps two benchmarks running at once out of each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vexmal-cli-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path small = folder / "small.txt";
    const std::filesystem::path large = folder / "large.txt";
    WriteText(small, 1u << 20);
    const std::size_t bytes = megabytes << 20;
    const std::size_t letters = WriteText(large, bytes);

    const ChildRun smallRun = RunEncipher(small);
    ChildRun best;
    for (int round = 0; round < 3; ++round) {
        const ChildRun run = RunEncipher(large);
        // The first round is taken unconditionally: best starts with 0 seconds, which no real run
        // could beat.
        if (round == 0 || run.Seconds < best.Seconds) best = run;
    }
    // Removed before the status check, so the early return leaves no large file behind.
    std::filesystem::remove_all(folder);
    if (best.Status != 0 || smallRun.Status != 0) {
        std::fprintf(stderr, "vexmal-cli failed (status %d)\n", best.Status);
        return 1;
    }

    const double megabytesPerSecond = static_cast<double>(bytes) / (1 << 20) / best.Seconds;
    // The whole run, with process start-up and the skipped characters, is charged to the letters
    // alone.
    const double cliPerLetter = best.Seconds * 1e9 / static_cast<double>(letters);
    const double batchPerLetter = BatchNanosecondsPerLetter();
    std::printf("vexmal-cli encipher, %zu MiB file (%zu letters) to /dev/null, best of 3:\n",
                megabytes, letters);
    std::printf("  %.3f s, %.1f MiB/s, %.2f ns per letter\n", best.Seconds, megabytesPerSecond,
                cliPerLetter);
    std::printf("  peak resident memory: %ld KiB (a 1 MiB file: %ld KiB)\n", best.PeakKiB,
                smallRun.PeakKiB);
    std::printf("batch path, same key, 1,000,000 letters, best of 20: %.2f ns per letter\n",
                batchPerLetter);
    std::printf("ratio, vexmal-cli per letter / batch path per letter: %.2f\n",
                cliPerLetter / batchPerLetter);
    return 0;
}

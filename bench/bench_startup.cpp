// Time from launch to the first painted frame of a program's first window, and its peak resident
// memory at that moment, under an Xvfb server of its own. The X DAMAGE extension reports the first
// drawing on the screen as it happens: polling for the window would see it late.
//
//   vexmal_startup_bench [--rounds N] [--screen WxH] [--verbose] [--vexmal PATH]...
//
// Measures `vexmal`, `vexmal --zoom 100` (for this build's program and for every further PATH,
// an older build for instance) and an empty Qt Widgets window, round after round in turn, each
// program pinned to one processor and the server to another; prints the medians.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTimeoutMilliseconds = 20000;

struct Program {
    std::string Label;
    std::vector<std::string> Arguments;  // the first one is the program's path
};

struct Sample {
    double MappedMs = 0;   // the first window of the program shown on the screen
    double PaintedMs = 0;  // its first drawing reached the screen
    long PeakKiB = 0;      // VmHWM at the first drawing
};

std::vector<int> AllowedProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> processors;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return processors;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set)) processors.push_back(cpu);
    }
    return processors;
}

void PinTo(int processor) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    sched_setaffinity(0, sizeof set, &set);
}

// Forks and runs the program pinned to one processor; the environment is this one's with the
// display and Qt's platform set.
pid_t Launch(const std::vector<std::string>& arguments, int processor,
             const std::vector<std::string>& environment, bool keepErrors) {
    std::vector<char*> argv;
    for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (processor >= 0) PinTo(processor);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 1);
        if (null >= 0 && !keepErrors) dup2(null, 2);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return child;
}

// As on a desktop session, with a runtime folder of its own where none is set.
std::vector<std::string> ChildEnvironment(const std::string& display,
                                          const std::string& runtimeFolder) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.rfind("DISPLAY=", 0) == 0 || text.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
            text.rfind("WAYLAND_DISPLAY=", 0) == 0 || text.rfind("QT_SCALE_FACTOR=", 0) == 0) {
            continue;
        }
        environment.push_back(text);
    }
    environment.push_back("DISPLAY=" + display);
    environment.push_back("QT_QPA_PLATFORM=xcb");
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr && !runtimeFolder.empty()) {
        environment.push_back("XDG_RUNTIME_DIR=" + runtimeFolder);
    }
    return environment;
}

long PeakResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

// A server of its own, so that nothing else draws: started with -displayfd, which writes the
// display's number once the server accepts connections.
struct Server {
    pid_t Pid = -1;
    std::string Display;

    bool Start(const std::string& screen, int processor) {
        int ready[2];
        if (pipe(ready) != 0) return false;
        const std::string fd = std::to_string(ready[1]);
        const std::string geometry = screen + "x24";
        Pid = fork();
        if (Pid == 0) {
            close(ready[0]);
            if (processor >= 0) PinTo(processor);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
            }
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", geometry.c_str(),
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        char number[32] = {};
        std::size_t length = 0;
        while (length + 1 < sizeof number) {
            const ssize_t got = read(ready[0], number + length, sizeof number - 1 - length);
            if (got <= 0) break;
            length += static_cast<std::size_t>(got);
            if (std::memchr(number, '\n', length) != nullptr) break;
        }
        close(ready[0]);
        if (length == 0) return false;
        Display = ":" + std::string(number, std::strcspn(number, "\n"));
        return true;
    }

    ~Server() {
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
    }
};

class Watcher {
  public:
    explicit Watcher(Display* display) : display_(display) {
        int error = 0;
        damageAvailable_ = XDamageQueryExtension(display_, &damageEvent_, &error) != 0;
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    }

    bool DamageAvailable() const { return damageAvailable_; }

    // Starts the program and waits for its first drawing; ends it and waits until the screen is
    // quiet again.
    std::optional<Sample> Measure(const Program& program, int processor,
                                  const std::vector<std::string>& environment, bool verbose) {
        // Drawing on any window of the screen is drawing on the root window's area.
        const Damage damage =
            XDamageCreate(display_, DefaultRootWindow(display_), XDamageReportRawRectangles);
        XSync(display_, False);
        Drain();

        Sample sample;
        bool mapped = false;
        bool painted = false;
        const Clock::time_point start = Clock::now();
        const pid_t child = Launch(program.Arguments, processor, environment, verbose);
        const auto elapsedMs = [&start] {
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        };
        while (!painted && child > 0 && elapsedMs() < kTimeoutMilliseconds) {
            if (XPending(display_) == 0) {
                pollfd connection{ConnectionNumber(display_), POLLIN, 0};
                poll(&connection, 1, 50);
                if (waitpid(child, nullptr, WNOHANG) == child) break;
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MapNotify && !mapped) {
                mapped = true;
                sample.MappedMs = elapsedMs();
            } else if (event.type == damageEvent_ + XDamageNotify) {
                painted = true;
                sample.PaintedMs = elapsedMs();
                sample.PeakKiB = PeakResidentKiB(child);
                if (verbose) {
                    const auto& area = reinterpret_cast<const XDamageNotifyEvent&>(event).area;
                    std::fprintf(stderr, "%s: first drawing %dx%d at %d,%d\n",
                                 program.Label.c_str(), area.width, area.height, area.x, area.y);
                }
            }
        }
        if (child > 0) {
            kill(child, SIGTERM);
            waitpid(child, nullptr, 0);
        }
        XDamageDestroy(display_, damage);
        XSync(display_, False);
        Drain();
        if (!painted) return std::nullopt;
        return sample;
    }

  private:
    void Drain() {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
        }
    }

    Display* display_;
    int damageEvent_ = 0;
    bool damageAvailable_ = false;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::vector<Program> Programs(const std::vector<std::string>& vexmals) {
    std::vector<Program> programs;
    for (const std::string& path : vexmals) {
        const std::string label = path == VEXMAL_PROGRAM ? "vexmal" : path;
        programs.push_back({label, {path}});
        programs.push_back({label + " --zoom 100", {path, "--zoom", "100"}});
    }
    programs.push_back({"empty Qt 6 window", {EMPTY_QT_WINDOW}});
    return programs;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 11;
    std::string screen = "1920x1080";
    bool verbose = false;
    std::vector<std::string> vexmals{VEXMAL_PROGRAM};
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--screen" && i + 1 < argc) {
            screen = argv[++i];
        } else if (argument == "--vexmal" && i + 1 < argc) {
            vexmals.push_back(argv[++i]);
        } else if (argument == "--verbose") {
            verbose = true;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--rounds N] [--screen WxH] [--verbose] [--vexmal PATH]...\n",
                         argv[0]);
            return 2;
        }
    }

    // The measured program on the last processor this process may use, the server on the one
    // before it and this process on the one before that, where there are that many.
    const std::vector<int> processors = AllowedProcessors();
    const auto processorFromEnd = [&processors](std::size_t k) {
        return processors.size() > k ? processors[processors.size() - 1 - k] : -1;
    };
    const int programProcessor = processorFromEnd(0);
    const int serverProcessor = processorFromEnd(1);
    const int ownProcessor = processorFromEnd(2);

    Server server;
    if (!server.Start(screen, serverProcessor)) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    if (ownProcessor >= 0) PinTo(ownProcessor);
    Display* display = XOpenDisplay(server.Display.c_str());
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open display %s\n", server.Display.c_str());
        return 1;
    }
    Watcher watcher(display);
    if (!watcher.DamageAvailable()) {
        std::fprintf(stderr, "the X server has no DAMAGE extension\n");
        return 1;
    }

    const std::vector<Program> programs = Programs(vexmals);
    char runtimeFolder[] = "/tmp/vexmal-startup-XXXXXX";
    const bool madeFolder = mkdtemp(runtimeFolder) != nullptr;
    const std::vector<std::string> environment =
        ChildEnvironment(server.Display, madeFolder ? runtimeFolder : "");
    std::vector<std::vector<Sample>> samples(programs.size());
    // One round unmeasured first: the libraries and files reach the page cache.
    for (int round = -1; round < rounds; ++round) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const std::optional<Sample> sample =
                watcher.Measure(programs[p], programProcessor, environment, verbose);
            if (!sample) {
                std::fprintf(stderr, "%s painted nothing within %d s\n", programs[p].Label.c_str(),
                             kTimeoutMilliseconds / 1000);
                XCloseDisplay(display);
                if (madeFolder) std::filesystem::remove_all(runtimeFolder);
                return 1;
            }
            if (round >= 0) samples[p].push_back(*sample);
        }
    }
    XCloseDisplay(display);
    if (madeFolder) std::filesystem::remove_all(runtimeFolder);

    std::printf("start to first painted frame, Xvfb %s, program on processor %d, median of %d\n",
                screen.c_str(), programProcessor, rounds);
    std::printf("%-40s %10s %10s %10s %12s\n", "program", "painted", "fastest", "mapped",
                "peak RSS");
    double reference = 0;
    std::vector<double> painted(programs.size());
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::vector<double> paintedMs, mappedMs, peakKiB;
        for (const Sample& sample : samples[p]) {
            paintedMs.push_back(sample.PaintedMs);
            mappedMs.push_back(sample.MappedMs);
            peakKiB.push_back(static_cast<double>(sample.PeakKiB));
        }
        painted[p] = Median(paintedMs);
        if (p + 1 == programs.size()) reference = painted[p];
        std::printf("%-40s %7.1f ms %7.1f ms %7.1f ms %9.1f MB\n", programs[p].Label.c_str(),
                    painted[p], *std::min_element(paintedMs.begin(), paintedMs.end()),
                    Median(mappedMs), Median(peakKiB) * 1024 / 1e6);
    }
    for (std::size_t p = 0; p + 1 < programs.size(); ++p) {
        std::printf("%s / empty window: %.2f\n", programs[p].Label.c_str(), painted[p] / reference);
    }
    return 0;
}

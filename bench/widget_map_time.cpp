// Start-up time of the widget: starts the program given on the command line and reports the
// milliseconds from just before its exec to the X server's report that a top-level window of
// width x height pixels was mapped. The map notification arrives through SubstructureNotify on
// the root window, so no polling decides the figure. The program is stopped afterwards.
//   widget_map_time [--size WIDTHxHEIGHT] [--timeout SECONDS] program [args...]
// Prints one line "mapped_ms <ms>"; exits 1 when no such window was mapped in time.

#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

bool HasSize(Display* display, Window window, int width, int height)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.width == width &&
           attributes.height == height;
}

}  // namespace

int main(int argc, char** argv)
{
    int width = 340;
    int height = 341;
    double timeoutSeconds = 10;
    int first = 1;
    while (first + 1 < argc && argv[first][0] == '-') {
        if (std::strcmp(argv[first], "--size") == 0 &&
            std::sscanf(argv[first + 1], "%dx%d", &width, &height) == 2) {
            first += 2;
        } else if (std::strcmp(argv[first], "--timeout") == 0) {
            timeoutSeconds = std::atof(argv[first + 1]);
            first += 2;
        } else {
            break;
        }
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--size WxH] [--timeout S] program [args...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[first], argv + first);
        std::perror("exec");
        _exit(127);
    }

    const Clock::time_point deadline =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    double mappedMs = -1;
    while (mappedMs < 0 && Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event{};
            XNextEvent(display, &event);
            if (event.type == MapNotify && HasSize(display, event.xmap.window, width, height)) {
                mappedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                break;
            }
        }
        if (mappedMs < 0) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 5);
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "the program ended before mapping its window\n");
            return 1;
        }
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    if (mappedMs < 0) {
        std::fprintf(stderr, "no %dx%d window was mapped within %.0f s\n", width, height, timeoutSeconds);
        return 1;
    }
    std::printf("mapped_ms %.1f\n", mappedMs);
    return 0;
}

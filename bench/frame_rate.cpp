// Frames a second that a program puts on screen in one area of its window, as the X server sees
// them: the DAMAGE extension reports every drawing into the window; drawings less than
// kSameFrameMs apart count as one frame (a frame's fill and copy, or its rectangles, arrive
// together, and the animations measured change at most every 20 ms).
//   frame_rate --pid PID [--size WIDTHxHEIGHT] [--area X,Y,WIDTH,HEIGHT] [--seconds S]
// The window is the mapped top-level window of that size whose _NET_WM_PID is PID. Prints
// "frames_per_second <f>"; exits 1 when no such window shows up within 10 s.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr long kSameFrameMs = 8;

long PidOf(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        if (format == 32 && count == 1)
            pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

Window FindWindow(Display* display, long pid, int width, int height)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = None;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return None;
    for (unsigned i = 0; i < count && found == None; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable && attributes.width == width && attributes.height == height &&
            PidOf(display, children[i]) == pid)
            found = children[i];
    }
    XFree(children);
    return found;
}

}  // namespace

int main(int argc, char** argv)
{
    long pid = -1;
    int width = 340, height = 341;
    XRectangle area{131, 155, 78, 78};
    double seconds = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        int x = 0, y = 0, w = 0, h = 0;
        if (std::strcmp(argv[i], "--pid") == 0)
            pid = std::atol(argv[i + 1]);
        else if (std::strcmp(argv[i], "--size") == 0)
            std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        else if (std::strcmp(argv[i], "--area") == 0 &&
                 std::sscanf(argv[i + 1], "%d,%d,%d,%d", &x, &y, &w, &h) == 4)
            area = {static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(w),
                    static_cast<unsigned short>(h)};
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atof(argv[i + 1]);
    }
    Display* display = XOpenDisplay(nullptr);
    int damageEvent = 0, damageError = 0;
    if (display == nullptr || pid <= 0 || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr,
                     "usage: frame_rate --pid PID [--size WxH] [--area X,Y,W,H] [--seconds S] "
                     "(on a display with the DAMAGE extension)\n");
        return 2;
    }
    Window window = None;
    for (int tries = 0; tries < 200 && window == None; ++tries) {
        window = FindWindow(display, pid, width, height);
        if (window == None)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (window == None) {
        std::fprintf(stderr, "no %dx%d window of process %ld\n", width, height, pid);
        return 1;
    }
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);

    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    long frames = 0;
    Time last = 0;
    bool any = false;
    while (Clock::now() < end) {
        while (XPending(display) > 0) {
            XEvent event{};
            XNextEvent(display, &event);
            if (event.type != damageEvent + XDamageNotify)
                continue;
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            const XRectangle& r = damage.area;
            const bool inArea = r.x < area.x + area.width && area.x < r.x + r.width &&
                                r.y < area.y + area.height && area.y < r.y + r.height;
            if (!inArea)
                continue;
            if (!any || static_cast<long>(damage.timestamp - last) >= kSameFrameMs)
                ++frames;
            any = true;
            last = damage.timestamp;
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 5);
    }
    std::printf("frames_per_second %.1f\n", static_cast<double>(frames) / seconds);
    XCloseDisplay(display);
    return 0;
}

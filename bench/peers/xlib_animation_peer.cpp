// The floor under the widget's animation: a plain Xlib window of the widget's size that shows a
// GIF's composed frames at the GIF's own delays, each frame kept as a server-side pixmap and put
// on screen with one XCopyArea. Each frame is scheduled from the time it was due, so the loop
// keeps the GIF's own rate. A peer of the widget in bench/widget-cost.sh.
//   xlib_animation_peer [--at X,Y] GIF

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gif_lib.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWindowWidth = 340, kWindowHeight = 341;
constexpr int kLeft = 131, kTop = 155;     // where the widget's picture box lies in its window
constexpr std::uint32_t kFace = 0xDFE6F0;  // the widget's face colour, 0xRRGGBB

struct Frame {
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB
    int delayMs = 100;
};

// The GIF's frames composed on one canvas over the face colour, by their transparency and
// disposal.
bool ComposeFrames(const char* path, int& width, int& height, std::vector<Frame>& frames)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path, &error);
    if (gif == nullptr)
        return false;
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount == 0) {
        DGifCloseFile(gif, &error);
        return false;
    }
    width = gif->SWidth;
    height = gif->SHeight;
    const auto rowLength = static_cast<std::size_t>(width);
    std::vector<std::uint32_t> canvas(rowLength * static_cast<std::size_t>(height), kFace);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const std::vector<std::uint32_t> before = canvas;
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                const int cx = d.Left + x, cy = d.Top + y;
                if (index == control.TransparentColor || map == nullptr || index >= map->ColorCount ||
                    cx >= width || cy >= height)
                    continue;
                const GifColorType c = map->Colors[index];
                // cx and cy are not negative: the file stores a frame's edges unsigned.
                canvas[static_cast<std::size_t>(cy) * rowLength + static_cast<std::size_t>(cx)] =
                    (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
            }
        frames.push_back({canvas, control.DelayTime > 0 ? control.DelayTime * 10 : 100});
        if (control.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = d.Top; y < d.Top + d.Height && y < height; ++y)
                for (int x = d.Left; x < d.Left + d.Width && x < width; ++x)
                    canvas[static_cast<std::size_t>(y) * rowLength + static_cast<std::size_t>(x)] = kFace;
        } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
            canvas = before;
        }
    }
    DGifCloseFile(gif, &error);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int width = 0, height = 0, left = 0, top = 0, first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--at") == 0 && std::sscanf(argv[2], "%d,%d", &left, &top) == 2)
        first = 3;
    std::vector<Frame> frames;
    if (argc <= first || !ComposeFrames(argv[first], width, height, frames)) {
        std::fprintf(stderr, "usage: xlib_animation_peer [--at X,Y] GIF (a GIF giflib can read)\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    if (visual->c_class != TrueColor || depth < 24) {
        std::fprintf(stderr, "needs a true-colour screen of 24 bits or more\n");
        return 2;
    }
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), left, top, kWindowWidth,
                                              kWindowHeight, 0, 0, kFace);
    XSelectInput(display, window, ExposureMask);
    // The process id, by which the benchmark finds the window among its peers'.
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    const GC gc = XCreateGC(display, window, 0, nullptr);

    std::vector<Pixmap> pixmaps;
    for (Frame& frame : frames) {
        XImage* image =
            XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                         reinterpret_cast<char*>(frame.pixels.data()), static_cast<unsigned>(width),
                         static_cast<unsigned>(height), 32, width * 4);
        const Pixmap pixmap = XCreatePixmap(display, window, static_cast<unsigned>(width),
                                            static_cast<unsigned>(height), static_cast<unsigned>(depth));
        XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
        image->data = nullptr;  // the pixels belong to the frame
        XDestroyImage(image);
        std::vector<std::uint32_t>().swap(frame.pixels);
        pixmaps.push_back(pixmap);
    }
    XMapWindow(display, window);
    XFlush(display);

    std::size_t shown = 0;
    const auto show = [&] {
        XCopyArea(display, pixmaps[shown], window, gc, 0, 0, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), kLeft, kTop);
        XFlush(display);
    };
    Clock::time_point due = Clock::now() + std::chrono::milliseconds(frames[0].delayMs);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event{};
            XNextEvent(display, &event);
            if (event.type == Expose && event.xexpose.count == 0)
                show();
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
        if (wait > 0) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(wait));
            continue;
        }
        shown = (shown + 1) % frames.size();
        show();
        due += std::chrono::milliseconds(frames[shown].delayMs);
    }
}

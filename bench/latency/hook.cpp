// SPDX-License-Identifier: MIT
// Preloaded into the game by bench/figures.sh: stamps each picture put and each send of the X
// connection's buffer, and keeps where the ship's light grey lies in one region of the window as the puts write it, so that
// the time a change there reaches the X server is known.
//   TESSARIN_LATENCY_LOG     the file the lines go to:
//                            "P NS HIT": a put called (HIT 1 when it writes into the region)
//                            "S NS SHIP": a send returned after a put changed the region; SHIP
//                            is the ship's pixels there (count << 32 | sum of their rows)
//   TESSARIN_LATENCY_REGION  "X Y W H" in window pixels
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

pthread_mutex_t hookLock = PTHREAD_MUTEX_INITIALIZER;
int logFd = -2;
int regionX, regionY, regionW, regionH;
std::vector<uint32_t> shadow;
bool shadowChanged;

long long NowNs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

void HookOpen()
{
    if (logFd != -2)
        return;
    const char *path = getenv("TESSARIN_LATENCY_LOG");
    logFd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644) : -1;
    const char *region = getenv("TESSARIN_LATENCY_REGION");
    if (!region || sscanf(region, "%d %d %d %d", &regionX, &regionY, &regionW, &regionH) != 4)
        regionW = regionH = 0;
    shadow.assign(static_cast<size_t>(std::max(regionW * regionH, 0)), 0);
}

void LogLine(char kind, long long ns, unsigned long long value)
{
    if (logFd < 0)
        return;
    char line[64];
    const int n = snprintf(line, sizeof line, "%c %lld %llu\n", kind, ns, value);
    if (write(logFd, line, static_cast<size_t>(n)) != n)
        logFd = -1;
}

// The ship is the light grey in the picture; the bubbles around it are blue, the walls darker.
uint32_t Ship(uint32_t raw, const XImage *image)
{
    if (image->bits_per_pixel != 32)
        return raw;
    const int r = (raw >> 16) & 0xff, g = (raw >> 8) & 0xff, b = raw & 0xff;
    return std::min({r, g, b}) > 150 && std::max({r, g, b}) - std::min({r, g, b}) < 48;
}

// Copies the part of a put inside the region into the shadow; true when it wrote there.
bool ShadowPut(XImage *image, int srcX, int srcY, int dstX, int dstY, unsigned w, unsigned h)
{
    const int x0 = std::max(dstX, regionX), y0 = std::max(dstY, regionY);
    const int x1 = std::min(dstX + static_cast<int>(w), regionX + regionW);
    const int y1 = std::min(dstY + static_cast<int>(h), regionY + regionH);
    if (x0 >= x1 || y0 >= y1 || !image || !image->data)
        return false;
    const int bytes = image->bits_per_pixel / 8;
    for (int y = y0; y < y1; y++) {
        const char *row = image->data + static_cast<long>(srcY + y - dstY) * image->bytes_per_line;
        for (int x = x0; x < x1; x++) {
            uint32_t raw = 0;
            memcpy(&raw, row + static_cast<long>(srcX + x - dstX) * bytes, static_cast<size_t>(bytes));
            const uint32_t pixel = Ship(raw, image);
            uint32_t &kept = shadow[static_cast<size_t>((y - regionY) * regionW + (x - regionX))];
            shadowChanged |= kept != pixel;
            kept = pixel;
        }
    }
    return true;
}

// How many of the region's pixels are the ship's, in the top half, and the sum of their rows in
// the bottom half: how high the ship flies, and whether it is drawn whole.
unsigned long long ShadowShip()
{
    unsigned long long count = 0, rows = 0;
    for (size_t i = 0; i < shadow.size(); i++)
        if (shadow[i] == 1) {
            count++;
            rows += i / static_cast<size_t>(regionW);
        }
    return count << 32 | (rows & 0xffffffffULL);
}

void PutSeen(XImage *image, int srcX, int srcY, int dstX, int dstY, unsigned w, unsigned h)
{
    pthread_mutex_lock(&hookLock);
    HookOpen();
    const long long now = NowNs();
    LogLine('P', now, ShadowPut(image, srcX, srcY, dstX, dstY, w, h));
    pthread_mutex_unlock(&hookLock);
}

template <typename F> F Real(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}   // namespace

extern "C" {

Bool XShmPutImage(Display *d, Drawable w, GC gc, XImage *image, int sx, int sy, int dx, int dy,
                  unsigned width, unsigned height, Bool sendEvent)
{
    using Fn = Bool (*)(Display *, Drawable, GC, XImage *, int, int, int, int, unsigned, unsigned, Bool);
    static const Fn real = Real<Fn>("XShmPutImage");
    PutSeen(image, sx, sy, dx, dy, width, height);
    return real(d, w, gc, image, sx, sy, dx, dy, width, height, sendEvent);
}

int XPutImage(Display *d, Drawable w, GC gc, XImage *image, int sx, int sy, int dx, int dy,
              unsigned width, unsigned height)
{
    using Fn = int (*)(Display *, Drawable, GC, XImage *, int, int, int, int, unsigned, unsigned);
    static const Fn real = Real<Fn>("XPutImage");
    PutSeen(image, sx, sy, dx, dy, width, height);
    return real(d, w, gc, image, sx, sy, dx, dy, width, height);
}

// Every write of the connection's buffer goes through here: XFlush, XSync, the event reads.
void _XSend(Display *d, const char *data, long size)
{
    using Fn = void (*)(Display *, const char *, long);
    static const Fn real = Real<Fn>("_XSend");
    real(d, data, size);
    pthread_mutex_lock(&hookLock);
    HookOpen();
    if (shadowChanged) {
        shadowChanged = false;
        LogLine('S', NowNs(), ShadowShip());
    }
    pthread_mutex_unlock(&hookLock);
}

}

// SPDX-License-Identifier: MIT
// tessarin_wmicon OUT.ppm: finds the one top-level window on $DISPLAY whose WM_HINTS carry an
// icon pixmap and writes that icon as a binary PPM, pixels outside its mask in pure magenta.
// Status 0 when written, 1 when no window has an icon, 2 on a usage error, 3 when more than one
// window has an icon or the icon cannot be read.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <vector>

struct Icon {
    Pixmap pixmap = None;
    Pixmap mask = None;
};

// The icon hints of every child of the root window that has them.
static std::vector<Icon> IconsFind(Display *display)
{
    std::vector<Icon> icons;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return icons;
    for (unsigned i = 0; i < count; i++) {
        XWMHints *hints = XGetWMHints(display, children[i]);
        if (hints && (hints->flags & IconPixmapHint))
            icons.push_back({hints->icon_pixmap, (hints->flags & IconMaskHint) ? hints->icon_mask : None});
        if (hints)
            XFree(hints);
    }
    if (children)
        XFree(children);
    return icons;
}

// One colour channel of a true-colour pixel, scaled to 0..255.
static int Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        shift++;
    }
    return static_cast<int>(((pixel >> shift) & mask) * 255 / mask);
}

static int IconWrite(Display *display, const Icon &icon, const char *path)
{
    Window root;
    int x, y;
    unsigned w, h, border, depth;
    if (!XGetGeometry(display, icon.pixmap, &root, &x, &y, &w, &h, &border, &depth))
        return 1;
    XImage *image = XGetImage(display, icon.pixmap, 0, 0, w, h, AllPlanes, ZPixmap);
    XImage *mask = icon.mask != None ? XGetImage(display, icon.mask, 0, 0, w, h, 1, XYPixmap) : nullptr;
    if (!image)
        return 1;
    const Visual *visual = DefaultVisual(display, DefaultScreen(display));
    FILE *f = fopen(path, "wb");
    if (!f) {
        XDestroyImage(image);
        if (mask)
            XDestroyImage(mask);
        return 1;
    }
    fprintf(f, "P6\n%u %u\n255\n", w, h);
    for (unsigned j = 0; j < h; j++)
        for (unsigned i = 0; i < w; i++) {
            const int px = static_cast<int>(i), py = static_cast<int>(j);
            unsigned char rgb[3] = {255, 0, 255};
            if (!mask || XGetPixel(mask, px, py)) {
                const unsigned long pixel = XGetPixel(image, px, py);
                rgb[0] = static_cast<unsigned char>(Channel(pixel, visual->red_mask));
                rgb[1] = static_cast<unsigned char>(Channel(pixel, visual->green_mask));
                rgb[2] = static_cast<unsigned char>(Channel(pixel, visual->blue_mask));
            }
            fwrite(rgb, 1, 3, f);
        }
    XDestroyImage(image);
    if (mask)
        XDestroyImage(mask);
    return fclose(f) != 0;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: tessarin_wmicon OUT.ppm\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "tessarin_wmicon: cannot open the display\n");
        return 1;
    }
    const std::vector<Icon> icons = IconsFind(display);
    int status = 0;
    if (icons.empty()) {
        fprintf(stderr, "tessarin_wmicon: no top-level window has an icon\n");
        status = 1;
    } else if (icons.size() > 1) {
        fprintf(stderr, "tessarin_wmicon: %zu top-level windows have an icon, expected one\n", icons.size());
        status = 3;
    } else if (IconWrite(display, icons[0], argv[1]) != 0) {
        fprintf(stderr, "tessarin_wmicon: could not read the icon into %s\n", argv[1]);
        status = 3;
    }
    XCloseDisplay(display);
    return status;
}

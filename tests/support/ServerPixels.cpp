/*
 * Reads the X server's screen back over one display connection that opens on first use and is kept
 * for the whole process. serverScreen gives the default screen's size. serverPixels first cuts the
 * asked area to that size, then copies the area from the root window with XGetImage.
 */
#include "support/ServerPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
Display* ownConnection()
{
    // Opened once and never closed. A failed open stays null, and both functions then return
    // empty.
    static Display* const display = XOpenDisplay (nullptr);
    return display;
}
} // namespace

juce::Rectangle<int> serverScreen()
{
    auto* display = ownConnection();

    if (display == nullptr)
        return {};

    return { DisplayWidth (display, DefaultScreen (display)), DisplayHeight (display, DefaultScreen (display)) };
}

std::vector<std::uint32_t> serverPixels (juce::Rectangle<int> screenArea)
{
    auto* display = ownConnection();
    const auto area = screenArea.getIntersection (serverScreen());

    if (display == nullptr || area.isEmpty())
        return {};

    auto* image = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                             (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    std::vector<std::uint32_t> pixels;
    pixels.reserve ((size_t) area.getWidth() * (size_t) area.getHeight());

    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            pixels.push_back ((std::uint32_t) XGetPixel (image, x, y) & 0xffffffu);

    XDestroyImage (image);
    return pixels;
}

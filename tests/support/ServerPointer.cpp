/*
 * Sends fake pointer events through XTest over one connection that opens on first use. The
 * connection stays null if the display or the extension is missing, so every call then returns
 * false. XSync follows each event, so the server has handled it before the call returns.
 * ServerPointer records whether its own press succeeded.
 */
#include "support/ServerPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace
{
Display* ownConnection()
{
    static Display* const display = []() -> Display*
    {
        auto* opened = XOpenDisplay (nullptr);
        int event, error, major, minor;

        // A display without XTest is closed at once, so later calls see null rather than a
        // connection they cannot use.
        if (opened != nullptr && ! XTestQueryExtension (opened, &event, &error, &major, &minor))
        {
            XCloseDisplay (opened);
            return nullptr;
        }

        return opened;
    }();

    return display;
}

bool sent (Display* display, int status)
{
    XSync (display, False);
    return status != 0;
}

bool fakeLeftButton (bool down)
{
    auto* display = ownConnection();
    return display != nullptr
        && sent (display, XTestFakeButtonEvent (display, Button1, down ? True : False, CurrentTime));
}
} // namespace

ServerPointer::~ServerPointer()
{
    if (leftHeld)
        releaseLeft();
}

bool ServerPointer::moveTo (juce::Point<int> screenPosition)
{
    auto* display = ownConnection();
    return display != nullptr
        && sent (display,
                 XTestFakeMotionEvent (display, DefaultScreen (display), screenPosition.x, screenPosition.y,
                                       CurrentTime));
}

bool ServerPointer::pressLeft()
{
    leftHeld = fakeLeftButton (true);
    return leftHeld;
}

bool ServerPointer::releaseLeft()
{
    const auto released = fakeLeftButton (false);
    // A release that fails leaves the button counted as held, so the destructor tries again.
    leftHeld = leftHeld && ! released;
    return released;
}

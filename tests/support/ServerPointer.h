#pragma once

#include <juce_graphics/juce_graphics.h>

// The X server's own pointer, moved and pressed through the XTest extension over a connection of the test's own:
// the window gets its events from the server, in order, with the button state the server reports to anyone who
// asks (JUCE's held-button repeat asks). A left button still held when this goes out of scope is let go.
class ServerPointer
{
public:
    ServerPointer() = default;
    ~ServerPointer();

    // False when the display or its XTest extension is missing.
    bool moveTo (juce::Point<int> screenPosition);
    bool pressLeft();
    bool releaseLeft();

private:
    bool leftHeld = false;

    JUCE_DECLARE_NON_COPYABLE (ServerPointer)
};

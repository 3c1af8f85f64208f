#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Puts the component on the desktop with its centre under the pointer and tells its window so, so that
// isMouseOver() answers as it does under a real mouse. Every test moves the pointer to the same screen point,
// so tests running at once on one X server do not move it off each other's components.
class ScopedMouseOver
{
public:
    explicit ScopedMouseOver (juce::Component& c)
        : component (c)
    {
        const juce::Point<int> pointer { 200, 200 };
        const auto centre = component.getLocalBounds().getCentre();
        component.setTopLeftPosition (pointer - centre);
        component.addToDesktop (0);
        component.setVisible (true);
        juce::Desktop::setMousePosition (pointer);

        if (auto* peer = component.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre.toFloat(), {},
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
    }

    ~ScopedMouseOver() { component.removeFromDesktop(); }

private:
    juce::Component& component;

    JUCE_DECLARE_NON_COPYABLE (ScopedMouseOver)
};

// Puts a window that a test drives with events of its own right of and below the X server's pointer and the
// point every test parks it at, so that no event of the server's own pointer lets go of a stroke midway.
inline void placeClearOfThePointer (juce::Component& window)
{
    const auto pointer = juce::Desktop::getMousePosition();
    window.setTopLeftPosition (juce::jmax (pointer.x, 200) + 40, juce::jmax (pointer.y, 200) + 40);
}

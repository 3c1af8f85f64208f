#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Puts the component on the desktop with the pointer over its centre and tells its window so, so that
// isMouseOver() answers as it does under a real mouse.
class ScopedMouseOver
{
public:
    explicit ScopedMouseOver (juce::Component& c) : component (c)
    {
        component.addToDesktop (0);
        component.setVisible (true);
        const auto centre = component.getLocalBounds().getCentre();
        juce::Desktop::setMousePosition (component.localPointToGlobal (centre));

        if (auto* peer = component.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre.toFloat(), {},
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    ~ScopedMouseOver() { component.removeFromDesktop(); }

private:
    juce::Component& component;

    JUCE_DECLARE_NON_COPYABLE (ScopedMouseOver)
};

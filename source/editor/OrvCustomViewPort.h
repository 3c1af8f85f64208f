#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A viewport that carries an id for its owner, which tells several viewports apart by it.
class OrvCustomViewPort : public juce::Viewport
{
public:
    explicit OrvCustomViewPort (int id)
        : viewPortId (id)
    {
    }

    int getViewPortId() const noexcept { return viewPortId; }
    double getHorizontalFraction() const noexcept { return horizontalFraction; }

    void visibleAreaChanged (const juce::Rectangle<int>&) override {}

private:
    const int viewPortId;
    double horizontalFraction = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvCustomViewPort)
};

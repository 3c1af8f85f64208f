#pragma once

#include "pages/modulation/OrvGRX_EnvPoint.h"

#include <juce_gui_basics/juce_gui_basics.h>

class OrvGRX_EnvPointsControlField;

// One point of the drawing field: dragged with the left button, edited with a popup press, drawn as a
// disc (break point) or a cross (curve point). The pointer is hidden over it; the highlight shows it.
class EnvControlPoint : public juce::Component
{
public:
    EnvControlPoint (OrvGRX_EnvPointsControlField& owner, const OrvGRX_EnvPoint& point);

    OrvGRX_EnvPoint point;
    juce::Colour colour { 0xffffffff };

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    void resized() override;

    static bool isPopupPress (const juce::MouseEvent& e);

private:
    OrvGRX_EnvPointsControlField& field;
    juce::Rectangle<float> circle;
    juce::Path cross;
    juce::ComponentBoundsConstrainer constrainer;
    juce::ComponentDragger dragger;
    // Only a plain press grips the point: a drag after a popup press leaves it where it is.
    bool gripped = false;

    void drawBreakPoint (juce::Graphics& g);
    void drawCurvePoint (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvControlPoint)
};

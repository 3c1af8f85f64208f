#pragma once

#include "pages/modulation/OrvGRX_EnvControlPoint.h"
#include "pages/modulation/OrvGRX_EnvShape.h"
#include "pages/modulation/OrvMod2_GuiBase.h"

// The drawing area of a slot's envelope: break and curve points set with a popup press and moved with
// the left button, drawn as one closed shape over a cached grid. 50 ms after the last repaint of an edit
// it samples the curve into the slot's envelope model and stores the points in the slot's tree through
// its page. Every edit is one undo step of the parameter base's undo manager.
class OrvGRX_EnvPointsControlField : public OrvMod2_GuiBase, public juce::ComponentListener
{
public:
    static constexpr int handOverDelayMs = 50;

    OrvGRX_EnvPointsControlField();
    ~OrvGRX_EnvPointsControlField() override;

    // Shows the slot's drawing: a deep copy of the tree becomes the field's tree and its points the
    // field's points (a tree with no points keeps the points shown). Not an edit: nothing is handed back.
    void setValueTreeMaster (const juce::ValueTree& tree);

    // Replaces the points from the clipboard's text, as one undo step; text that is not XML, or that the
    // safe reader refuses, changes nothing.
    void setStateFromString (const juce::String& text);

    void updateValueTreeState();
    const juce::ValueTree& getValueTree() const noexcept { return pointTree; }

    void addPresetNameSource (juce::Value source);

    void getStateAsString (juce::String& text, const juce::String& presetName);

    // Replaces the points as one undo step.
    void loadPoints (const OrvGRX_PointList& newPoints);

    // The slot number 1..4 of the page above the field, 1 without one.
    int slotNumber() const;

    void clearAllPoints();
    void randomizeBreakCurvePoints();
    void shiftBreakCurvePoints (bool toTheLeft);

    // The points in list order (left to right after the last paint).
    OrvGRX_PointList getPoints() const;
    // Shows the points without recording an undo step; equal points change nothing.
    void setPoints (const OrvGRX_PointList& points, bool asEdit);

    // Samples and stores a drawing edited since the last load or hand-over now rather than later.
    void handOverNow();
    int getHandOverCount() const noexcept { return handOvers; }

    // Called by the points.
    void pressStarted();
    void popupPress (const juce::MouseEvent& inField);
    void pointDragged();
    // A dragged point takes the place it was dropped at, whatever lies under the pointer; a release
    // without one updates the point under the pointer.
    void pointerReleased (juce::Point<int> inField, EnvControlPoint* dropped = nullptr);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void updateCompColor() override;
    void resize_guiBounds() override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

private:
    juce::OwnedArray<EnvControlPoint> points;
    juce::ValueTree pointTree;
    juce::Path drawnPath, samplingPath, gridPath;
    juce::Image gridImage;
    std::vector<OrvGRX_EnvShape::LineEntry> lineList;
    float curveThickness = 1.0f;
    int pointSize = 0;
    juce::Random random;
    juce::CriticalSection lock;
    juce::Value presetName;

    // The points changed since they were last loaded from the slot or handed over to it.
    bool edited = false;
    int handOvers = 0;
    // The points when the current mouse gesture began, until it is recorded as one undo step.
    std::optional<OrvGRX_PointList> pressBefore;

    EnvControlPoint* pointAtPosition (juce::Point<int> position) const;
    void addPointComponent (const OrvGRX_EnvPoint& point);
    void addingControlCurvePoint (const juce::MouseEvent& e, bool breakFlag);
    void updateControlPointAtLocation (juce::Point<int> position);
    void takePlaceFromBounds (EnvControlPoint& point);
    void recordEdit (OrvGRX_PointList before);
    void updateLineDrawList();
    void drawEnvLine (juce::Graphics& g);
    void createBgImg();
    void sampleInto (juce::Array<float>& table);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvGRX_EnvPointsControlField)
};

/*
 * Gives step-LFO tests one panel for slot index 1. Before each test the panel is placed at 800 by
 * 400 in an editor hub and attached to the processor's parameter state. Helpers read and write
 * parameters by id and build ids from suffixes. They also make mouse events that are sent straight
 * to a component's handlers rather than through a window.
 */
#pragma once

#include "editor/EditorTestHub.h"
#include "pages/modulation/OrvMod2_StepLfoPanel.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

// A step-LFO page of one slot, bound to a real processor inside a stand-in editor, at 800 by 400.
class StepLfoPage : public ::testing::Test
{
protected:
    // Slot index 1 maps to ids beginning mod2, because id adds one.
    static constexpr int slot = 1;

    void SetUp() override
    {
        hub.addAndMakeVisible (page);
        page.setBounds (0, 0, 800, 400);
        page.setAttachment (state(), slot);
        // The preset folder is cleared, then messages are pumped so that work queued by the
        // attachment ends before the test body runs.
        page.setPresetFolderPath ({});
        pumpMessages (80);
    }

    juce::AudioProcessorValueTreeState& state() { return *processor.getValueTreeState(); }

    static juce::String id (const juce::String& suffix, int n = slot + 1) { return "mod" + juce::String (n) + suffix; }

    float param (const juce::String& paramId) { return state().getRawParameterValue (paramId)->load(); }

    void setParam (const juce::String& paramId, float value)
    {
        auto* p = state().getParameter (paramId);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // Step ids add the step number 1..16 to the suffix, for example mod2_slfo_vl3.
    float level (int step) { return param (id ("_slfo_vl") + juce::String (step)); }
    float wave (int step) { return param (id ("_slfo_w") + juce::String (step)); }

    // Writes pending parameter changes into the state tree, where undo records them.
    void flush() { state().copyState(); }

    // An event at the given point with the given buttons, c as both event and origin component, a
    // click count of 1 and the same time for the event and the press.
    static juce::MouseEvent mouseAt (juce::Component& c, juce::Point<int> at,
                                     juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        const auto now = juce::Time::getCurrentTime();
        const auto pos = at.toFloat();
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 pos,
                 mods,
                 1.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 &c,
                 &c,
                 now,
                 pos,
                 now,
                 1,
                 false };
    }

    // The x at the middle of a step's column in the step row, the step 1..16.
    int stepX (int step) { return page.getStepRow().getColumnRects()[(size_t) step - 1].getCentreX(); }

    // Presses at the first point, drags through each later point and releases at the last; with
    // one point this is a press and a release in the same place.
    void stroke (juce::Component& row, const std::vector<juce::Point<int>>& points)
    {
        row.mouseDown (mouseAt (row, points.front()));
        for (size_t i = 1; i < points.size(); ++i)
            row.mouseDrag (mouseAt (row, points[i]));
        row.mouseUp (mouseAt (row, points.back()));
    }

    Vuvedo2AudioProcessor processor;
    EditorTestHub hub { 1000, 600, &processor };
    OrvMod2_StepLfoPanel page { slot };
};

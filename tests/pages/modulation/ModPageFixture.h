/*
 * Builds the modulation page over a live processor's parameter state and drives it the way a host
 * or user would. ModPageFixture owns the processor, an editor hub of 960 by 560 and the page. The
 * page is created only when build runs, so a test can set parameters or UI state before it exists.
 * After watch registers the fixture as a listener for an id, every later write of that id is
 * appended to writes. ModPagePointer puts a component on the desktop and sends mouse events
 * through its peer, converting target-local points into window coordinates.
 */
#pragma once

#include "editor/EditorTestHub.h"
#include "pages/modulation/VuvEDO2_ModPanelMain.h"
#include "support/MessagePump.h"
#include "support/MouseOver.h"

#include <gtest/gtest.h>

// A modulation page of a real processor inside the test stand-in for the editor, at the page's size in a
// 100 % editor. Counts every write of the parameters a test watches.
class ModPageFixture : public ::testing::Test, private juce::AudioProcessorValueTreeState::Listener
{
protected:
    // Removes the listener for each id that watch added, so the state never calls back into a
    // destroyed fixture.
    ~ModPageFixture() override
    {
        for (const auto& id : watched)
            state().removeParameterListener (id, this);
    }

    juce::AudioProcessorValueTreeState& state() { return *processor.getValueTreeState(); }
    juce::RangedAudioParameter& param (const juce::String& id) { return *state().getParameter (id); }
    float value (const juce::String& id) { return state().getRawParameterValue (id)->load(); }

    // Takes the value in the parameter's own units and converts it to the 0..1 form the host call
    // expects; if the id is watched, this write is recorded too.
    void setValue (const juce::String& id, float plainValue)
    {
        auto& p = param (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
    }

    void watch (const juce::String& id)
    {
        watched.add (id);
        state().addParameterListener (id, this);
    }

    void build()
    {
        // The page takes the point trees of data slots 0 to 3 and two empty strings, then fills
        // the hub's bounds. Any setValue a test wants the page to start with must come before this
        // call.
        page = std::make_unique<VuvEDO2_ModPanelMain> (
            state(), processor.getGrxData (0).pointTree, processor.getGrxData (1).pointTree,
            processor.getGrxData (2).pointTree, processor.getGrxData (3).pointTree, "", "");
        hub.addAndMakeVisible (*page);
        page->setBounds (hub.getLocalBounds());
    }

    // Flushes the parameters into the state, as its timer would, so that undo sees them.
    void flush() { state().copyState(); }

    Vuvedo2AudioProcessor processor;
    EditorTestHub hub { 960, 560, &processor };
    std::unique_ptr<VuvEDO2_ModPanelMain> page;
    juce::StringArray writes;

private:
    void parameterChanged (const juce::String& id, float) override { writes.add (id); }

    juce::StringArray watched;
};

// Real mouse events through the hub's window, so that the panels' mouse listeners hear them too.
class ModPagePointer
{
public:
    explicit ModPagePointer (juce::Component& windowContent)
        : window (windowContent)
    {
        placeClearOfThePointer (window);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    ~ModPagePointer() { window.removeFromDesktop(); }

    void press (juce::Component& target, juce::Point<int> local) { send (target, local, true); }
    void drag (juce::Component& target, juce::Point<int> local) { send (target, local, true); }
    void release (juce::Component& target, juce::Point<int> local) { send (target, local, false); }

    // A button-up move to the centre comes first, so the target sees the pointer arrive before the
    // press and release at the same point.
    void click (juce::Component& target)
    {
        const auto centre = target.getLocalBounds().getCentre();
        send (target, centre, false);
        press (target, centre);
        release (target, centre);
    }

private:
    void send (juce::Component& target, juce::Point<int> local, bool down)
    {
        const auto position = window.getLocalPoint (&target, local).toFloat();
        // Each event is stamped half a second after the one before, so the timestamps keep
        // increasing across events.
        time += 500;
        window.getPeer()->handleMouseEvent (
            juce::MouseInputSource::InputSourceType::mouse, position,
            down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }

    // The component must outlive the pointer, because the destructor takes it off the desktop.
    juce::Component& window;
    juce::int64 time = juce::Time::currentTimeMillis();
};

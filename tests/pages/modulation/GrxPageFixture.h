/*
 * Provides the mouse and the fixture shared by the envelope page tests. PeerMouse feeds synthetic
 * mouse events into the top window's peer. GrxPageTest builds a processor, an editor hub on the
 * desktop holding the page for one slot, and accessors that read that slot's point tree and table
 * under the slot's lock. Tests edit through the mouse or the field, then call handedOver to pump
 * messages until the field's hand-over count reaches a value.
 */
#pragma once

#include "editor/EditorTestHub.h"
#include "pages/modulation/OrvMod2_GrxPanel.h"
#include "support/MessagePump.h"
#include "support/MouseOver.h"
#include "support/PrivateHome.h"

#include <gtest/gtest.h>

// Mouse gestures through the window's peer, as a real pointer makes them. Events are spaced in time so
// that no two clicks make a double click.
class PeerMouse
{
public:
    explicit PeerMouse (juce::Component& window)
        : top (window)
    {
    }

    void press (juce::Component& target, juce::Point<int> local, bool popup = false)
    {
        const auto at = where (target, local);
        // A move with no button first puts the pointer over the target, since a real pointer
        // arrives there before pressing.
        send (at, {});
        send (at,
              juce::ModifierKeys (popup ? juce::ModifierKeys::rightButtonModifier
                                        : juce::ModifierKeys::leftButtonModifier));
        // Remembers the button so that dragTo sends its moves with the button held.
        held = popup ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
    }

    void dragTo (juce::Component& target, juce::Point<int> local)
    {
        send (where (target, local), juce::ModifierKeys (held));
    }

    void release (juce::Component& target, juce::Point<int> local)
    {
        // An event with no buttons at the same place ends the press.
        send (where (target, local), {});
        held = 0;
    }

    void click (juce::Component& target, juce::Point<int> local, bool popup = false)
    {
        press (target, local, popup);
        release (target, local);
    }

private:
    juce::Component& top;
    juce::int64 time = juce::Time::currentTimeMillis();
    int held = 0;

    juce::Point<float> where (juce::Component& target, juce::Point<int> local) const
    {
        // Converts from the target's coordinates to those of the top-level window, which is where
        // the peer takes them.
        return top.getLocalPoint (&target, local).toFloat();
    }

    void send (juce::Point<float> at, juce::ModifierKeys mods)
    {
        // Event times start at the fixture's construction time and advance one second per event,
        // regardless of the real clock.
        time += 1000;
        top.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                         juce::MouseInputSource::defaultPressure,
                                         juce::MouseInputSource::defaultOrientation, time);
    }
};

// A processor, a stand-in editor on the desktop and the envelope page of slot 2 (index 1) at 600 by 300:
// its drawing field lies at (13, 19) and is 574 by 202 pixels.
class GrxPageTest : public ::testing::Test
{
protected:
    static constexpr int slot = 1;

    void SetUp() override
    {
        page = makePage (slot);
        placeClearOfThePointer (hub);
        hub.addToDesktop (0);
        hub.setVisible (true);
    }

    void TearDown() override
    {
        // Pages are destroyed while the hub is still on the desktop.
        pages.clear();
        hub.removeFromDesktop();
    }

    OrvMod2_GrxPanel* makePage (int slotIndex, juce::Rectangle<int> bounds = { 0, 0, 600, 300 })
    {
        // Each page is built on its slot's own point tree and index, then attached to the
        // processor's parameter state.
        auto& added = *pages.emplace_back (
            std::make_unique<OrvMod2_GrxPanel> (processor.getGrxData (slotIndex).pointTree, slotIndex));
        hub.addAndMakeVisible (added);
        added.setBounds (bounds);
        added.setAttachment (*processor.getValueTreeState(), slotIndex);
        return &added;
    }

    OrvGRX_EnvPointsControlField& field (OrvMod2_GrxPanel* p = nullptr)
    {
        return (p != nullptr ? p : page)->getEnvPanel().getField();
    }
    GrxData& slotData (int slotIndex = slot) { return processor.getGrxData (slotIndex); }

    juce::ValueTree slotTree (int slotIndex = slot)
    {
        // Reads under the slot's lock, the lock that page-side writes are expected to take.
        const juce::ScopedLock sl (slotData (slotIndex).lock);
        return slotData (slotIndex).pointTree;
    }

    juce::Array<float> slotTable (int slotIndex = slot)
    {
        const juce::ScopedLock sl (slotData (slotIndex).lock);
        // The returned array is the test's own, so later hand-overs don't change what a test
        // already read.
        return slotData (slotIndex).stateCopy;
    }

    bool handedOver (int count)
    {
        // Pumps messages until the field has handed over at least count times; the result tells
        // whether that count was reached.
        return pumpMessagesUntil ([&] { return field().getHandOverCount() >= count; });
    }

    juce::UndoManager& undoManager() { return processor.getUndoManager(); }

    // Members are built in this order, so the hub gets a constructed processor and the mouse gets
    // a constructed hub. They are destroyed in reverse, so the pages go before the hub and the
    // processor.
    PrivateHome home;
    Vuvedo2AudioProcessor processor;
    EditorTestHub hub { 700, 400, &processor };
    std::vector<std::unique_ptr<OrvMod2_GrxPanel>> pages;
    OrvMod2_GrxPanel* page = nullptr;
    PeerMouse mouse { hub };
};

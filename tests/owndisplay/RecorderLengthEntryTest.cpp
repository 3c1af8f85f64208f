/*
 * Opens the recorder length entry from a knob set to 32, then checks three things: the call-out
 * box appears with its editor holding keyboard focus, typed digits reach that editor, and Escape
 * closes the box without changing the knob's value.
 */
#include "editor/EditorTestHub.h"
#include "pages/sequencer/RecLengKnob.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

TEST (RecorderLengthKnob, EscapeClosesTheEntryAndKeepsTheLength)
{
    EditorTestHub hub (960, 605);
    RecLengKnob knob;
    knob.setRange (0.0, 128.0, 1.0);
    knob.setValue (32.0);
    hub.addAndMakeVisible (knob);
    knob.setBounds (10, 10, 40, 20);
    hub.addToDesktop (0);
    hub.setVisible (true);

    // The box is taken as the newest desktop component, so counting components before opening
    // shows when it appears.
    const auto callOuts = [] { return juce::Desktop::getInstance().getNumComponents(); };
    const auto before = callOuts();
    knob.openResetCountWndw();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return callOuts() == before + 1; }));
    // SafePointer becomes null once the box is deleted, and the later waits rely on that.
    juce::Component::SafePointer<juce::CallOutBox> box (
        dynamic_cast<juce::CallOutBox*> (juce::Desktop::getInstance().getComponent (callOuts() - 1)));
    ASSERT_NE (box, nullptr);
    auto* entry = dynamic_cast<OrvRecLengCountWndw*> (box->getChildComponent (0));
    ASSERT_NE (entry, nullptr);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return entry->getEditor().hasKeyboardFocus (false); }))
        << "the entry takes the keys as it opens";

    for (const auto key : { juce::KeyPress ('1', {}, '1'), juce::KeyPress ('6', {}, '6') })
        box->getPeer()->handleKeyPress (key);
    EXPECT_EQ (entry->getEditor().getText(), "16");

    box->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return box == nullptr; })) << "Escape closes the entry";
    EXPECT_EQ (knob.getValue(), 32.0);

    // Closes any box Escape left open, before the hub leaves the desktop.
    if (box != nullptr)
        box->dismiss();

    pumpMessagesUntil ([&] { return box == nullptr; });
    hub.removeFromDesktop();
}

/*
 * Checks the recorder panel and its parts: the record button and drag icon, driven by the armed,
 * done and run state of the recording model; the length knob's text and typed entry; and the drag
 * icon that writes the finished take to a file. Engine steps are played on the model by setting
 * its state and delivering it, and the panel reacts on later messages, so results are awaited by
 * pumping. Call-out boxes are found as new desktop components, and editor actions are seen through
 * the hub's log and message.
 */
#include "editor/EditorTestHub.h"
#include "pages/sequencer/OrvSeqCol2_RecorderPanel.h"
#include "PageTestSupport.h"
#include "sequencer/MidiRecData.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
class RecorderPanel : public ::testing::Test
{
protected:
    RecorderPanel()
    {
        hub.addAndMakeVisible (panel);
        panel.setBounds (0, 0, 212, 60);
    }

    void clickRec() { panel.getRecButton().triggerClick(); }

    bool iconShown() { return panel.getDragIcon().isVisible(); }

    // What the engine does: a run starts, then the take is handed over and the arming cleared.
    void runStarts()
    {
        // A running take is state 1, delivered to the model's listeners.
        model.setRecState (1);
        model.deliverRecState();
    }

    void takeHandedOver()
    {
        // A finished take: done set and arming cleared before state 0 is delivered.
        model.recDone = true;
        model.recArmed = false;
        model.setRecState (0);
        model.deliverRecState();
    }

    // Declared before panel, which is built with a reference to it, so the model is made first and
    // destroyed last.
    MidiRecData model;
    EditorTestHub hub { 960, 605 };
    OrvSeqCol2_RecorderPanel panel { model };
};
} // namespace

TEST_F (RecorderPanel, ANewPanelLooksDisarmedWithTheIconHiddenWhateverTheModelHolds)
{
    MidiRecData waiting;
    // The model reads armed with a take waiting, yet a new panel shows neither.
    waiting.recArmed = true;
    waiting.recDone = true;
    OrvSeqCol2_RecorderPanel fresh (waiting);

    EXPECT_TRUE (fresh.getRecButton().isVisible());
    EXPECT_FALSE (fresh.getRecButton().getToggleState());
    EXPECT_FALSE (fresh.getDragIcon().isVisible());
    EXPECT_EQ (fresh.getLabel().getText(), "Record Length");
}

TEST_F (RecorderPanel, ArmingRecordingAndTheHandOverShowTheIcon)
{
    // The click arms the model as well as toggling the button.
    clickRec();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return panel.getRecButton().getToggleState(); }));
    EXPECT_TRUE (model.recArmed.load());

    runStarts();
    // The condition never holds, so this pumps for the whole bound of 50 before the checks.
    pumpMessagesUntil ([&] { return false; }, 50);
    EXPECT_TRUE (panel.getRecButton().isVisible());
    EXPECT_FALSE (iconShown());

    takeHandedOver();
    // After the hand-over the icon shows and the button is released.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return iconShown() && ! panel.getRecButton().getToggleState(); }));
    EXPECT_TRUE (panel.getRecButton().isVisible());
    EXPECT_FALSE (model.recArmed.load());
}

TEST_F (RecorderPanel, ARunStartedWhileDisarmedHidesTheButtonAndKeepsAWaitingTake)
{
    // A take is already waiting, so arming and then disarming shows its icon.
    model.recDone = true;
    clickRec();
    clickRec();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return iconShown(); }));

    runStarts();
    // A run started while disarmed hides the record button, while the waiting take's icon stays.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! panel.getRecButton().isVisible(); }));
    EXPECT_TRUE (iconShown());

    // State 0 without a new take brings the button back.
    model.setRecState (0);
    model.deliverRecState();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return panel.getRecButton().isVisible(); }));
}

TEST_F (RecorderPanel, DisarmingWithoutATakeHidesTheIcon)
{
    clickRec();
    clickRec();
    // Pumps the full bound of 400 before checking that nothing shows.
    pumpMessagesUntil ([&] { return false; }, 400);
    EXPECT_FALSE (model.recArmed.load());
    EXPECT_FALSE (iconShown());
}

TEST (RecorderLengthKnob, ShowsWholeBarsAndDashesForTheLongestTake)
{
    // A length of 0 reads as dashes, any other length as its whole number of bars.
    EXPECT_EQ (RecLengKnob::lengthText (0.0), "----");
    EXPECT_EQ (RecLengKnob::lengthText (8.0), "8 Bar");
    EXPECT_EQ (RecLengKnob::lengthText (128.0), "128 Bar");
}

TEST (RecorderLengthKnob, TheTypedEntryTakesAClampedNumberAndKeepsTheLengthOnAnyOtherText)
{
    struct Case
    {
        juce::String typed;
        double expected;
    };

    // Numbers are trimmed and clamped to 0..128, so 200 and inf give 128, -4 gives 0 and 1e1 gives
    // 10. Anything else, such as nan, empty text, trailing letters or inner spaces, keeps the knob
    // at 32.
    for (const auto& c :
         { Case { "200", 128.0 }, Case { "16", 16.0 }, Case { " 16 ", 16.0 }, Case { "-4", 0.0 }, Case { "1e1", 10.0 },
           Case { "inf", 128.0 }, Case { "abc", 32.0 }, Case { "", 32.0 }, Case { "12x", 32.0 }, Case { "1 6", 32.0 },
           Case { "-", 32.0 }, Case { "nan", 32.0 }, Case { "NaN", 32.0 }, Case { "nano", 32.0 } })
    {
        // A fresh knob at 32 per case, on 0..128 in steps of 1.
        RecLengKnob knob;
        knob.setRange (0.0, 128.0, 1.0);
        knob.setValue (32.0);
        OrvRecLengCountWndw entry ("Enter the record length (0~128)", juce::Colour (0xff202020),
                                   juce::Colour (0xffdddddd), knob);
        entry.getEditor().setText (c.typed);
        // commitEntry applies the typed text to the knob directly, with no call-out box open.
        entry.commitEntry();
        EXPECT_EQ (knob.getValue(), c.expected) << c.typed;
    }
}

TEST (RecorderLengthKnob, ATypedLengthIsOneUndoStep)
{
    // A real processor, so the bound knob writes the record_leng parameter through its undo
    // manager.
    Vuvedo2AudioProcessor processor;
    auto& state = *processor.getValueTreeState();
    MidiRecData model;
    OrvSeqCol2_RecorderPanel panel (model);
    panel.setAttachment (state);
    auto& knob = panel.getKnob();
    // Binding keeps the knob's text form: 0 as dashes and other lengths in bars.
    EXPECT_EQ (knob.getTextFromValue (0.0), "----");
    EXPECT_EQ (knob.getTextFromValue (8.0), "8 Bar");

    state.copyState();
    // Copying the state and clearing history leaves only the typed entry to undo, which restores
    // the stored 0.
    processor.getUndoManager().clearUndoHistory();
    OrvRecLengCountWndw entry ("Enter the record length (0~128)", juce::Colour (0xff202020), juce::Colour (0xffdddddd),
                               knob);
    entry.getEditor().setText ("16");
    entry.commitEntry();
    EXPECT_EQ (state.getRawParameterValue ("record_leng")->load(), 16.0f);

    processor.getUndoManager().undo();
    EXPECT_EQ (state.getRawParameterValue ("record_leng")->load(), 0.0f);
}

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

    // The call-out box opens as its own desktop window, so one more desktop component means it has
    // opened.
    const auto callOuts = [] { return juce::Desktop::getInstance().getNumComponents(); };
    const auto before = callOuts();
    knob.openResetCountWndw();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return callOuts() == before + 1; }));
    // The SafePointer becomes null when the box deletes itself, which is how closing is seen
    // below.
    juce::Component::SafePointer<juce::CallOutBox> box (
        dynamic_cast<juce::CallOutBox*> (juce::Desktop::getInstance().getComponent (callOuts() - 1)));
    ASSERT_NE (box, nullptr);
    auto* entry = dynamic_cast<OrvRecLengCountWndw*> (box->getChildComponent (0));
    ASSERT_NE (entry, nullptr);
    // The keys sent to the box's window reach the editor only if it has focus.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return entry->getEditor().hasKeyboardFocus (false); }))
        << "the entry takes the keys as it opens";

    for (const auto key : { juce::KeyPress ('1', {}, '1'), juce::KeyPress ('6', {}, '6') })
        box->getPeer()->handleKeyPress (key);
    EXPECT_EQ (entry->getEditor().getText(), "16");

    box->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return box == nullptr; })) << "Escape closes the entry";
    EXPECT_EQ (knob.getValue(), 32.0);

    // If Escape did not close it, the box is dismissed here so it does not outlive the test.
    if (box != nullptr)
        box->dismiss();

    pumpMessagesUntil ([&] { return box == nullptr; });
    hub.removeFromDesktop();
}

TEST (RecorderLengthKnob, APressOpensTheEntryOnlyInsideAnEditorAndNotOnARightClick)
{
    EditorTestHub hub (960, 605);
    RecLengKnob knob;
    hub.addAndMakeVisible (knob);
    knob.setBounds (10, 10, 40, 20);
    hub.addToDesktop (0);

    const auto callOuts = [] { return juce::Desktop::getInstance().getNumComponents(); };
    const auto before = callOuts();

    // A right-button press opens no box, even after 50 rounds of messages.
    knob.mouseDown (mouseAt (knob, { 5.0f, 5.0f }, juce::ModifierKeys::rightButtonModifier));
    pumpMessagesUntil ([&] { return false; }, 50);
    EXPECT_EQ (callOuts(), before);

    // A left press opens the box with the length entry as its first child; it is then dismissed
    // and waited for, so the desktop count is back by the end.
    knob.mouseDown (mouseAt (knob, { 5.0f, 5.0f }));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return callOuts() == before + 1; }));
    auto* box = dynamic_cast<juce::CallOutBox*> (juce::Desktop::getInstance().getComponent (callOuts() - 1));
    ASSERT_NE (box, nullptr);
    ASSERT_GT (box->getNumChildComponents(), 0);
    EXPECT_NE (dynamic_cast<OrvRecLengCountWndw*> (box->getChildComponent (0)), nullptr);
    box->dismiss();
    pumpMessagesUntil ([&] { return callOuts() == before; });
    hub.removeFromDesktop();
}

TEST (RecorderDragIcon, AFailedWriteShowsAMessageAndStartsNoDrag)
{
    EditorTestHub hub (960, 605);
    // The hub has no processor here, so writing the take fails.
    DdMidiFileItem icon ("midifile", juce::Colour (0xffdddddd));
    hub.addAndMakeVisible (icon);
    icon.setBounds (10, 10, 30, 30);

    // The failed write is logged and shown as a visible message, and no drag starts.
    EXPECT_FALSE (icon.offerTake());
    EXPECT_EQ (hub.log.joinIntoString (","), "writeRecordedTakeFile");
    ASSERT_NE (hub.message, nullptr);
    EXPECT_TRUE (hub.message->isVisible());
}

TEST (RecorderDragIcon, OutsideAnEditorNothingIsWritten)
{
    DdMidiFileItem icon ("midifile", juce::Colour (0xffdddddd));
    // With no editor above it, offerTake returns false.
    EXPECT_FALSE (icon.offerTake());
}

TEST (RecorderDragIcon, APressWritesTheTakeIntoThePluginsOwnFolderAndDragsIt)
{
    Vuvedo2AudioProcessor processor;
    // The hub is given the processor, so the icon can reach its recorder.
    EditorTestHub hub (400, 300, &processor);
    DdMidiFileItem icon ("midifile", juce::Colour (0xffdddddd));
    hub.addAndMakeVisible (icon);
    icon.setBounds (10, 10, 30, 30);
    hub.addToDesktop (0);
    hub.setVisible (true);

    const auto dragged = icon.offerTake();

    // The take folder is found from the parent of the file the recorder writes; it has to hold
    // file.mid and carry the expected name prefix.
    const auto folder = processor.getMainEngine().getRecorder().writeFinishedTakeFile().getParentDirectory();
    const auto file = folder.getChildFile ("file.mid");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (folder.getFileName().startsWith ("ORV-KEL2-rec-"));

    // Without a take the file holds the track name alone.
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const juce::uint8 expected[] = { 'M',  'T', 'h', 'd', 0,   0,   0,   6, 0,    1,    0,    1,    0x03,
                                     0xc0, 'M', 'T', 'r', 'k', 0,   0,   0, 15,   0,    0xff, 0x03, 7,
                                     'M',  'i', 'd', 'i', 'R', 'e', 'c', 0, 0xff, 0x2f, 0 };
    // The whole file is compared byte for byte with the expected content.
    EXPECT_EQ (bytes, juce::MemoryBlock (expected, sizeof (expected)));
    // A successful write shows no message.
    EXPECT_EQ (hub.message, nullptr);

    // Under X11 the drag starts from the icon's window; JUCE has no external drag on a display-less build.
    EXPECT_TRUE (dragged);
    hub.removeFromDesktop();
}

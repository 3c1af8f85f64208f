/*
 * A record-length number box that ignores dragging; a plain press opens a call-out with a text
 * entry sized from the editor. Return parses the text and clamps it to the maximum record length.
 * It then sets the knob between the undo helper's begin and flush. Escape, or text that fails to
 * parse, only closes the call-out. After the press, a 300 ms timer polls until the pointer has
 * left, then repaints once.
 */
#include "pages/sequencer/RecLengKnob.h"

#include "editor/OrvEditorHub.h"
#include "editor/OrvPopupRepaint.h"
#include "lookandfeel/OrvCLAF_Base.h"
#include "pages/OrvUndoStep.h"
#include "pages/sequencer/SeqSettingsLayout.h"
#include "sequencer/MidiRecData.h"

#include <optional>

namespace
{
// Only a text that is wholly a number, spaces around it aside, is a length; a typo or "nan" is none.
std::optional<double> typedLength (const juce::String& typed)
{
    // readDoubleValue moves end past what it consumes. "12" is read to its end, "12x" stops at "x"
    // and is refused, and "x" consumes nothing and is refused.
    const auto text = typed.trim();
    auto end = text.getCharPointer();
    const auto value = juce::CharacterFunctions::readDoubleValue (end);

    if (end == text.getCharPointer() || ! end.isEmpty() || std::isnan (value))
        return std::nullopt;

    // Out-of-range numbers are clamped rather than refused: -5 gives 0, and 500 gives the maximum.
    return juce::jlimit (0.0, (double) MidiRecData::maxRecordLength, value);
}
} // namespace

RecLengKnob::RecLengKnob() { setTooltip ("Sets the recording length. 0~128"); }

RecLengKnob::~RecLengKnob() { stopTimer(); }

juce::String RecLengKnob::lengthText (double value)
{
    // The cast truncates, so 3.7 shows "3 Bar" and anything under 1 shows "----".
    const auto bars = (int) value;
    return bars == 0 ? juce::String ("----") : juce::String (bars) + " Bar";
}

void RecLengKnob::mouseDown (const juce::MouseEvent& e)
{
    // Right-click and ctrl-click return without opening the entry, and Slider::mouseDown is never
    // called here.
    if (e.mods.isPopupMenu() || e.mods.isCtrlDown())
        return;

    openResetCountWndw();
    startTimer (300);
}

void RecLengKnob::timerCallback()
{
    // isMouseOver(true) counts child components too.
    if (isMouseOver (true))
        return;

    stopTimer();
    repaint();
}

void RecLengKnob::openResetCountWndw()
{
    auto* editor = OrvEditorHub::findEditor (*this);

    if (editor == nullptr)
        return;

    auto entry = std::make_unique<OrvRecLengCountWndw> ("Enter the record length (0~128)", juce::Colour (0xff202020),
                                                        juce::Colour (0xffdddddd), *this);
    // The entry is a quarter of the editor's height wide and 11 % of it high: an editor 810 high
    // gives 202 by 89.
    const auto h = (float) editor->getHeight();
    entry->setSize ((int) (0.25f * h), (int) (0.11f * h));

    // The call-out box takes ownership of the entry and is placed against the knob's screen
    // bounds, with no parent component.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (entry), getScreenBounds(), nullptr);
    OrvPopupRepaint::whenClosed (box, editor);
    box.setAlwaysOnTop (true);
    box.setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xff202020));
}

// knob is held as a SafePointer, so if the knob is deleted while the entry is open, return only
// closes the entry.
OrvRecLengCountWndw::OrvRecLengCountWndw (const juce::String& promptText, juce::Colour background, juce::Colour text,
                                          RecLengKnob& knobToSet)
    : prompt (promptText)
    , backgroundColour (background)
    , textColour (text)
    , knob (&knobToSet)
{
    editor.setColour (juce::TextEditor::textColourId, textColour);
    editor.setColour (juce::TextEditor::backgroundColourId, backgroundColour.brighter (0.1f));
    editor.setColour (juce::TextEditor::outlineColourId, backgroundColour.brighter (0.15f));
    editor.onReturnKey = [this] { commitEntry(); };
    editor.onEscapeKey = [this] { closeCallOut(); };
    addAndMakeVisible (editor);
}

void OrvRecLengCountWndw::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (textColour.withAlpha (0.8f));
    g.setFont (OrvCLAF_Base::weightFont ("SemiBold", 0.85f * (float) promptArea.getHeight()));
    g.drawFittedText (prompt, promptArea, juce::Justification::centred, 1, 0.5f);
}

void OrvRecLengCountWndw::resized()
{
    const auto layout = SeqSettingsLayout::recLengEntry (getWidth(), getHeight());
    promptArea = layout.prompt;
    editor.setBounds (layout.editor);
}

void OrvRecLengCountWndw::commitEntry()
{
    const auto length = typedLength (editor.getText());

    if (length.has_value() && knob != nullptr)
    {
        // A synchronous notification delivers the value to listeners, such as the attachment,
        // before flush runs, so the change lands inside the step begun here. Without a bound state
        // the value is still set, but outside any undo step.
        auto* state = knob->getBoundState();

        if (state != nullptr)
            OrvUndoStep::begin (*state);

        knob->setValue (*length, juce::sendNotificationSync);

        if (state != nullptr)
            OrvUndoStep::flush (*state);
    }

    closeCallOut();
}

void OrvRecLengCountWndw::closeCallOut()
{
    // Outside a call-out box, nothing is dismissed.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

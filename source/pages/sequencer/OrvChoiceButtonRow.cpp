/*
 * Shows a stepped parameter as one radio toggle button per text, kept in sync through a hidden
 * slider that a `SliderAttachment` binds to the parameter. A click goes through `buttonClicked` to
 * `choose`, which writes the index into the slider inside its own undo step. Any change of the
 * slider's value, from a click or from elsewhere, schedules `handleAsyncUpdate`, which lights the
 * matching button. Subclasses supply the button rectangles, may supply their own buttons, and may
 * override `choose`. `bind` must run before a choice reaches the parameter; until then, clicks
 * only move the slider.
 */
#include "pages/sequencer/OrvChoiceButtonRow.h"

#include "pages/OrvUndoStep.h"

namespace
{
// Every row uses the same group id. Radio groups in JUCE act only among buttons with the same
// parent, so separate rows do not switch each other off.
constexpr int radioGroup = 1000;
}

OrvChoiceButtonRow::OrvChoiceButtonRow (const juce::StringArray& buttonTexts, const juce::String& tooltip,
                                        const juce::String& sliderName, Edges edges, ButtonFactory makeButton)
    : texts (buttonTexts)
{
    baseColour = theme->colour (9);

    for (int k = 0; k < texts.size(); ++k)
    {
        // A factory lets a subclass use its own button type, built per index. Without a factory,
        // plain text buttons are made.
        auto button = makeButton ? makeButton (k) : std::make_unique<juce::TextButton>();
        addAndMakeVisible (*button);
        button->setRadioGroupId (radioGroup);
        button->setLookAndFeel (style);
        button->setClickingTogglesState (true);
        button->setTooltip (tooltip);
        button->setColour (juce::TextButton::buttonColourId, theme->colour (9));
        button->setColour (juce::TextButton::buttonOnColourId, theme->colour (10));
        button->setColour (juce::TextButton::textColourOffId, theme->colour (13));
        button->setColour (juce::TextButton::textColourOnId, theme->colour (12));
        button->setButtonText (texts[k]);
        button->addListener (this);
        buttons.push_back (std::move (button));
    }

    const auto last = (int) buttons.size() - 1;

    // With five side-by-side buttons, the first joins only on its right, the last only on its
    // left, and the middle three on both sides. When stacked, the first joins below and every
    // later one above.
    for (int k = 0; k <= last; ++k)
    {
        int edgeFlags = 0;

        if (edges == Edges::stacked)
            edgeFlags = k == 0 ? juce::Button::ConnectedOnBottom : juce::Button::ConnectedOnTop;
        else if (edges == Edges::allJoined)
            edgeFlags = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;
        else
            edgeFlags = (k > 0 ? juce::Button::ConnectedOnLeft : 0) | (k < last ? juce::Button::ConnectedOnRight : 0);

        buttons[(size_t) k]->setConnectedEdges (edgeFlags);
    }

    // The hidden slider is never added as a child, so it is never shown and only carries the bound
    // value.
    hiddenSlider.setName (sliderName);
    hiddenSlider.addListener (this);
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
}

OrvChoiceButtonRow::~OrvChoiceButtonRow()
{
    // Any pending relight is dropped first, so it cannot run on a row being destroyed. The
    // attachment is released before the slider and buttons go.
    cancelPendingUpdate();
    attachment.reset();

    for (auto& button : buttons)
        button->setLookAndFeel (nullptr);
}

void OrvChoiceButtonRow::setAttachment (juce::AudioProcessorValueTreeState& s, juce::String paramId)
{
    bind (s, paramId, true);
}

void OrvChoiceButtonRow::bind (juce::AudioProcessorValueTreeState& s, const juce::String& paramId, bool buttonsCarryId)
{
    // The old attachment is released before a new one takes the same slider, so at most one
    // attachment drives it.
    attachment.reset();
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (s, paramId, hiddenSlider);
    boundState = &s;
    boundParameter = s.getParameter (paramId);

    // The current value is clamped into the row; for example, a value of 7 on five buttons lights
    // button 4. Lighting uses `dontSendNotification`, so `buttonClicked` does not fire and nothing
    // is written back.
    currentIndex = juce::jlimit (0, getNumButtons() - 1, (int) hiddenSlider.getValue());
    buttons[(size_t) currentIndex]->setToggleState (true, juce::dontSendNotification);

    if (buttonsCarryId)
        for (auto& button : buttons)
            button->setComponentID (paramId);
}

void OrvChoiceButtonRow::setButtonStyle (juce::LookAndFeel& buttonStyle)
{
    for (auto& button : buttons)
        button->setLookAndFeel (&buttonStyle);
}

void OrvChoiceButtonRow::setColours (juce::Colour button, juce::Colour on, juce::Colour textOff, juce::Colour textOn)
{
    for (auto& b : buttons)
    {
        b->setColour (juce::TextButton::buttonColourId, button);
        b->setColour (juce::TextButton::buttonOnColourId, on);
        b->setColour (juce::TextButton::textColourOffId, textOff);
        b->setColour (juce::TextButton::textColourOnId, textOn);
    }
}

void OrvChoiceButtonRow::paint (juce::Graphics& g) { g.fillAll (baseColour); }

void OrvChoiceButtonRow::resized()
{
    // Buttons beyond the rectangles returned by `buttonRects` get empty bounds.
    resize_guiBounds();

    for (size_t k = 0; k < buttons.size(); ++k)
        buttons[k]->setBounds (k < rects.size() ? rects[k] : juce::Rectangle<int>());
}

void OrvChoiceButtonRow::resize_guiBounds()
{
    // The rectangles are recomputed only when the bounds change, or when none are held yet.
    if (getLocalBounds() == laidOutFor && ! rects.empty())
        return;

    laidOutFor = getLocalBounds();
    guiBounds = laidOutFor;
    guiBoundsF = guiBounds.toFloat();
    rects = buttonRects (getWidth(), getHeight());
}

void OrvChoiceButtonRow::sliderValueChanged (juce::Slider*)
{
    // Several value changes before the update runs collapse into one relight, which reads the
    // latest value.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void OrvChoiceButtonRow::buttonClicked (juce::Button* button)
{
    // A button switched off by the radio group also reports here, and is ignored.
    if (! button->getToggleState())
        return;

    // The index is found by the button's text, so buttons with equal texts all resolve to the
    // first of them.
    if (const auto index = texts.indexOf (button->getButtonText()); index >= 0)
        choose (index);
}

void OrvChoiceButtonRow::choose (int index)
{
    if (index == currentIndex)
        return;

    currentIndex = index;

    // When the row is not bound, the value only goes to the slider. Its change notification still
    // leads to the async relight.
    if (boundState == nullptr || boundParameter == nullptr)
    {
        hiddenSlider.setValue (index, juce::sendNotification);
        return;
    }

    // The click is its own undo step; the attachment writes the parameter at once, so the step holds the
    // write whenever the state's own flush would come.
    OrvUndoStep::begin (*boundState);
    writeChoice (index);
    OrvUndoStep::flush (*boundState);
}

void OrvChoiceButtonRow::writeChoice (int index)
{
    currentIndex = index;

    if (boundParameter == nullptr)
        return;

    // `sendNotificationSync` makes the attachment write the parameter before the gesture ends, and
    // so inside any open undo step.
    boundParameter->beginChangeGesture();
    hiddenSlider.setValue (index, juce::sendNotificationSync);
    boundParameter->endChangeGesture();
}

void OrvChoiceButtonRow::handleAsyncUpdate()
{
    const auto value = (int) hiddenSlider.getValue();

    // Values outside the row are ignored. After a click, `currentIndex` already matches, and the
    // clicked button is already lit.
    if (value == currentIndex || ! juce::isPositiveAndBelow (value, getNumButtons()))
        return;

    currentIndex = value;
    buttons[(size_t) value]->setToggleState (true, juce::dontSendNotification);
}

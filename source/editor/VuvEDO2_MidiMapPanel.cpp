/*
 * Shows and edits the key map held in the tree it is given: one label and one combo box per MIDI
 * map function, plus a keyboard picture with note labels and markers painted around it. The
 * constructor fills each box from the model and selects the stored choice. A change in a box goes
 * through MapMenuIsChanged into the model's storeChoice, and a successful store repaints so the
 * markers follow. resized recomputes the model's layout, which both the child placement and paint
 * read. showKeyboard creates and drops the keyboard picture.
 */
#include "editor/VuvEDO2_MidiMapPanel.h"

#include "lookandfeel/OrvCLAF_Base.h"

namespace Model = VuvEDO2_MidiMapModel;

VuvEDO2_MidiMapPanel::VuvEDO2_MidiMapPanel (juce::ValueTree keyMapTree)
    : keyMap (keyMapTree)
{
    const auto octaveOffset = Model::hostOctaveOffset();
    const auto boxBackground = background.darker (0.3f);

    for (int function = 0; function < Model::numFunctions; ++function)
    {
        const auto& info = Model::info (function);
        auto& label = labels[(size_t) function];
        label.setText (info.label, juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centred);
        label.setEditable (false);
        label.setColour (juce::Label::backgroundColourId, boxBackground);
        label.setColour (juce::Label::textColourId, juce::Colour (0xffeeeeee));
        addAndMakeVisible (label);

        auto& box = comboBoxes[(size_t) function];
        box.setName (info.comboName);
        // The function index is kept on the box itself so MapMenuIsChanged can tell which function
        // a change belongs to.
        box.getProperties().set ("index", function);
        box.setEditableText (false);
        box.setJustificationType (juce::Justification::centred);
        box.setScrollWheelEnabled (true);
        box.setTextWhenNothingSelected ("----");
        box.setColour (juce::ComboBox::textColourId, juce::Colour (0xffeeeeee));
        box.setColour (juce::ComboBox::outlineColourId, background.brighter (0.3f));
        box.setColour (juce::ComboBox::backgroundColourId, boxBackground);

        for (const auto& item : Model::items (function, octaveOffset))
            box.addItem (item.text, item.id);

        // The box is an element of the member array, so the captured reference lives as long as
        // the panel.
        box.onChange = [this, &box] { MapMenuIsChanged (&box); };
        addAndMakeVisible (box);
    }

    for (int function = 0; function < Model::numFunctions; ++function)
    {
        const auto id = Model::idToSelect (keyMap, function);
        auto& box = comboBoxes[(size_t) function];

        // The async notification later runs MapMenuIsChanged, which writes the shown key back.
        // With no property set, this turns a default such as transpose's 60 into a stored value.
        // An id of 0 is set silently, so a stored value that has no item is kept as it is.
        if (id > 0)
            box.setSelectedId (id, juce::sendNotificationAsync);
        else
            box.setSelectedId (0, juce::dontSendNotification);
    }
}

VuvEDO2_MidiMapPanel::~VuvEDO2_MidiMapPanel() = default;

// The toolkit's keyboard polls its key state 20 times a second for as long as it exists, so the picture is
// built only while the window is open.
void VuvEDO2_MidiMapPanel::showKeyboard (bool shown)
{
    // A repeated call with the same state does nothing, so the picture is never rebuilt while it
    // is shown.
    if (shown == keyboard.has_value())
        return;

    if (! shown)
    {
        keyboard.reset();
        return;
    }

    // The keyboard keeps a reference to keyboardState, a member declared before it, which
    // therefore outlives it.
    keyboard.emplace (keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard);
    // All 128 keys are shown, matching the 75-white-key width the layout computes.
    keyboard->setAvailableRange (0, 127);
    keyboard->setScrollButtonsVisible (false);
    keyboard->setBlackNoteLengthProportion (1.0f);
    // The picture takes no mouse input. The fully transparent colours below hide the hover
    // overlay, key labels, scroll buttons and shadow.
    keyboard->setInterceptsMouseClicks (false, false);
    keyboard->setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xffdddddd));
    keyboard->setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xff040404));
    keyboard->setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::Colour (0xff040404));
    keyboard->setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, juce::Colour (0x00dddddd));
    keyboard->setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, juce::Colour (0xffe4dd43));
    keyboard->setColour (juce::MidiKeyboardComponent::textLabelColourId, juce::Colour (0x00000000));
    keyboard->setColour (juce::MidiKeyboardComponent::upDownButtonBackgroundColourId, juce::Colour (0x00dddddd));
    keyboard->setColour (juce::MidiKeyboardComponent::upDownButtonArrowColourId, juce::Colour (0x00dddddd));
    keyboard->setColour (juce::MidiKeyboardComponent::shadowColourId, juce::Colour (0x00dddddd));
    // Index 0 puts the keyboard behind the labels and boxes in z-order.
    addAndMakeVisible (*keyboard, 0);
    placeKeyboard();
}

void VuvEDO2_MidiMapPanel::placeKeyboard()
{
    if (! keyboard.has_value())
        return;

    keyboard->setKeyWidth (layout.keyWidth);
    keyboard->setBounds (layout.keyboard);
}

void VuvEDO2_MidiMapPanel::MapMenuIsChanged (OrvComboBox* box)
{
    if (box == nullptr)
        return;

    const auto function = juce::jlimit (0, 2, (int) box->getProperties()["index"]);

    // A refused id, such as 0 when nothing is selected, stores nothing and skips the repaint.
    if (Model::storeChoice (keyMap, function, box->getSelectedId()))
        repaint();
}

void VuvEDO2_MidiMapPanel::resized()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    // The layout is computed before the keyboard and the children are placed, since all of them
    // read it.
    layout = Model::panelLayout (getWidth(), getHeight());
    placeKeyboard();

    for (size_t i = 0; i < labels.size(); ++i)
    {
        labels[i].setBounds (layout.labels[i]);
        comboBoxes[i].setBounds (layout.comboBoxes[i]);
    }
}

void VuvEDO2_MidiMapPanel::paint (juce::Graphics& g)
{
    g.fillAll (background);
    g.setColour (background.darker (0.8f));
    g.fillRect (0, layout.topHeight, getWidth(), 1);

    // Without the keyboard there are no key positions, so the note labels, markers and warning are
    // all skipped.
    if (! keyboard.has_value())
        return;

    const auto keyStart = [this] (int key) { return keyboard->getKeyStartPosition (key); };
    const auto labelColour = background.brighter (0.6f);
    const auto markColour = background.brighter (0.5f);
    const auto captionColour = background.brighter (0.9f);
    const auto font = [] (float height) { return OrvCLAF_Base::weightFont ("Medium", height); };

    g.setColour (labelColour);
    g.setFont (font (0.5f * layout.noteLabelBand.getHeight()));
    // The trigger list offers every key from 0 in steps of 1, so its item at index key names that
    // key.
    const auto triggerItems = Model::items (Model::trigger, Model::hostOctaveOffset());

    // One label per C, over keys 0, 12, ... 120, each in the band moved to that key's start.
    for (int key = 0; key < 128; key += 12)
    {
        const auto band = layout.noteLabelBand.withX ((float) layout.keyboard.getX() + keyStart (key));
        g.drawFittedText (triggerItems[(size_t) key].text, band.toNearestInt(), juce::Justification::centred, 1, 0.5f);
    }

    const auto markers = Model::markers (keyMap);
    const auto geometry = Model::markerGeometry (layout, markers, keyStart);

    for (int function = 0; function < Model::numFunctions; ++function)
    {
        const auto& shape = geometry.shapes[(size_t) function];

        if (! shape.has_value())
            continue;

        g.setColour (markColour);
        g.strokePath (shape->stroke, juce::PathStrokeType (1.2f));
        g.setColour (captionColour);
        g.setFont (font (shape->fontHeight));
        g.drawFittedText (Model::info (function).markerCaption, shape->captionBox.toNearestInt(),
                          juce::Justification::centred, 1, 0.3f);
    }

    // The warning is drawn brighter while any marker is shown.
    g.setColour (markers.anyDrawn() ? captionColour : labelColour);
    g.setFont (font (geometry.warningFontHeight));
    g.drawFittedText (Model::warningText(), geometry.warning.toNearestInt(), juce::Justification::centred, 1, 0.3f);
}

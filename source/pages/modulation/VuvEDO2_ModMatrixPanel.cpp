/*
 * Builds the modulation matrix. Each row unit holds source and target lists, min and range knobs
 * and a depth knob that snaps to its centre, all bound to parameters named after the row number.
 * Eight such rows sit in a row panel, which a viewport in the main strip scrolls. Each row draws
 * its frame, captions and dashed separator as drawable paths over its background, and rebuilds
 * them on every resize. Attachments are made only when setAttachments is passed down from the
 * strip to every row.
 */
#include "pages/modulation/VuvEDO2_ModMatrixPanel.h"

#include "lookandfeel/OrvEmbeddedFonts.h"

namespace
{
const juce::Colour panelColour (0xff303030);
// There are eleven names per block. Index k becomes item id 2 + 11 * b + k in addTargetItems, and
// a separator follows the eighth name.
const char* const blockValueNames[] = { "  Pitch", "  OnOff", "  Slur", "  Oct",   "  Velo",     "  Gate",
                                        "  Prob",  "  -----", "  Dir",  "  Swing", "  Step Pos" };

// A caption drawn as a filled path, fitted into its strip.
juce::Path captionPath (const juce::String& text, juce::Rectangle<int> strip)
{
    // The text is set at 80% of the strip's height on a single line. It may be squeezed
    // horizontally to half its width to fit.
    const auto font = juce::Font (OrvEmbeddedFonts::typefaceFor (OrvFontWeight::bold))
                          .withHeight (0.8f * (float) strip.getHeight())
                          .boldened();
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, (float) strip.getX(), (float) strip.getY(), (float) strip.getWidth(),
                          (float) strip.getHeight(), juce::Justification::centred, 1, 0.5f);
    juce::Path path;
    glyphs.createPath (path);
    return path;
}

// Both lists share this setup: their text cannot be typed, and the scroll wheel does not change
// the choice.
void setUpList (juce::Component& row, OrvComboBox& box, juce::LookAndFeel& style, const juce::String& tooltip)
{
    row.addAndMakeVisible (box);
    box.setLookAndFeel (&style);
    box.setEditableText (false);
    box.setJustificationType (juce::Justification::centredLeft);
    box.setScrollWheelEnabled (false);
    box.setColour (juce::ComboBox::backgroundColourId, panelColour.darker (0.07f));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff606060));
    box.setTooltip (tooltip);
}

// The final true in setRotaryParameters stops the knob at its end angles instead of letting it
// wrap round. The angles are in radians.
void setUpRotary (juce::Component& row, juce::Slider& knob, juce::LookAndFeel& style, float start, float end)
{
    row.addAndMakeVisible (knob);
    knob.setLookAndFeel (&style);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    knob.setRotaryParameters (start, end, true);
}
} // namespace

double OrvKEL_ModMatrix_AssignUnit::SnapSlider_Center::snapValue (double value, DragMode)
{
    // The snap window is on the slider's own value scale: values strictly between 0.49 and 0.51
    // become 0.5. For example, 0.495 becomes 0.5, while 0.49 itself is left unchanged.
    return value > (double) 0.49f && value < (double) 0.51f ? 0.5 : value;
}

// Item ids run without gaps from 1 to 233 in menu order: 1 is "----", 2..100 are the blocks,
// 101..102 are global, 103..104 are MIDI and 105..233 are CC.
void OrvKEL_ModMatrix_AssignUnit::addTargetItems (juce::PopupMenu& menu)
{
    menu.addItem (1, "----");

    juce::PopupMenu blocks;

    // b = 0 is the "All" block and 1..8 are the numbered blocks. Each block has 11 items, so for
    // example block 3 "Dir" (k = 8) gets id 2 + 33 + 8 = 43.
    for (int b = 0; b <= 8; ++b)
    {
        const auto s = b == 0 ? juce::String ("All") : juce::String (b);
        juce::PopupMenu block;

        for (int k = 0; k < 11; ++k)
        {
            block.addItem (2 + 11 * b + k, "Block" + s + blockValueNames[k]);

            if (k == 7)
                block.addSeparator();
        }

        blocks.addSubMenu ("Block " + s, block);
    }

    menu.addSubMenu ("SEQ Block", blocks);

    juce::PopupMenu global;
    global.addItem (101, "Global Oct");
    global.addItem (102, "Transpose");
    menu.addSubMenu ("SEQ Global", global);

    juce::PopupMenu midi;
    midi.addItem (103, "PitchBend");
    midi.addItem (104, "ModWheel");
    menu.addSubMenu ("Midi", midi);

    juce::PopupMenu cc;

    // CC0..CC127 take ids 105..232, so the closing "----" at 233 continues the sequence.
    for (int n = 0; n < 128; ++n)
        cc.addItem (105 + n, "CC" + juce::String (n));

    cc.addItem (233, "----");
    menu.addSubMenu ("CC", cc);
}

OrvKEL_ModMatrix_AssignUnit::OrvKEL_ModMatrix_AssignUnit (int index) : rowIndex (index)
{
    // The composite sits behind the controls and ignores clicks, so the drawn frame never takes
    // mouse input away from the lists or knobs.
    addAndMakeVisible (frameComposite);
    frameComposite.toBack();
    frameComposite.setInterceptsMouseClicks (false, false);

    setUpList (*this, sourceBox, *menuStyle, "Mod Source  :  selects the modulation source");
    setUpList (*this, targetBox, *menuStyle, "Assign Target > SEQ1");

    // Source ids are 1 for "----" and 2..5 for Mod1..Mod4.
    sourceBox.addItem ("----", 1);

    for (int slot = 1; slot <= 4; ++slot)
        sourceBox.addItem ("Mod" + juce::String (slot), slot + 1);

    // The submenus go straight into the combo box's root menu, because addItem only adds flat
    // items.
    addTargetItems (*targetBox.getRootMenu());

    const std::pair<juce::Slider*, const char*> minRange[] = {
        { &minKnob, "Min " },
        { &rangeKnob, "Range " },
    };

    for (const auto& [knob, name] : minRange)
    {
        setUpRotary (*this, *knob, *minRngStyle, 4.0840702f, 8.4823008f);
        knob->setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
        knob->setColour (juce::Slider::backgroundColourId, panelColour);
        knob->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xffaaaaaa));
        knob->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd0d0d0));
        knob->setName (name);
    }

    minKnob.setTooltip ("Min  :  sets the minimum value of the modulation signal for this assignment");
    rangeKnob.setTooltip ("Range  :  sets the modulation signal range for this assignment");

    // The depth knob has its own style and its own arc angles, which differ from the min and range
    // knobs.
    setUpRotary (*this, depthKnob, *depthStyle, 3.2986722f, 9.2676983f);
    depthKnob.setTooltip ("Mod Depth  :  modulation depth (-100 to +100%)");
    depthKnob.setColour (juce::Slider::backgroundColourId, panelColour);
    depthKnob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff505050));
    depthKnob.setColour (juce::Slider::trackColourId, juce::Colour (0xffe6e6e6));
    depthKnob.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xff909090));
}

OrvKEL_ModMatrix_AssignUnit::~OrvKEL_ModMatrix_AssignUnit()
{
    // The drawables are removed from the composite that holds them as children. Attachments are
    // released here, before any control they bind is destroyed.
    for (auto& drawable : frameDrawables)
        frameComposite.removeChildComponent (&drawable);

    sliderAttachments.clear();
    comboAttachments.clear();
}

void OrvKEL_ModMatrix_AssignUnit::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    // Row 0 gets the prefix "modmx1", which gives ids such as "modmx1_src" and "modmx1_dep". Each
    // control's component ID is set to the same id.
    const auto prefix = "modmx" + juce::String (rowIndex + 1);

    comboAttachments.push_back (std::make_unique<ComboBoxAttachment> (state, prefix + "_src", sourceBox));
    comboAttachments.push_back (std::make_unique<ComboBoxAttachment> (state, prefix + "_trg", targetBox));
    sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, prefix + "_min", minKnob));
    sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, prefix + "_rng", rangeKnob));
    sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, prefix + "_dep", depthKnob));

    sourceBox.setComponentID (prefix + "_src");
    targetBox.setComponentID (prefix + "_trg");
    minKnob.setComponentID (prefix + "_min");
    rangeKnob.setComponentID (prefix + "_rng");
    depthKnob.setComponentID (prefix + "_dep");
}

void OrvKEL_ModMatrix_AssignUnit::paint (juce::Graphics& g) { g.fillAll (panelColour); }

void OrvKEL_ModMatrix_AssignUnit::resize_guiBounds()
{
    // Layout and the separator path are recomputed only when the size has changed or the bounds
    // are still empty. The drawables are rebuilt on every call either way.
    if (getLocalBounds() != guiBounds || guiBounds.isEmpty())
    {
        guiBounds = getLocalBounds();
        guiBoundsF = guiBounds.toFloat();
        layout = OrvModMatrixLayouts::row (guiBounds);

        juce::Path line;
        const auto middle = (float) layout.separator.getCentreY();
        line.startNewSubPath ((float) layout.separator.getX(), middle);
        line.lineTo ((float) layout.separator.getRight(), middle);
        // Dash and gap have equal length; a dashLength of 3 gives 3 pixels on, then 3 off.
        const float dashes[] = { layout.dashLength, layout.dashLength };
        separatorPath.clear();
        juce::PathStrokeType (1.0f).createDashedStroke (separatorPath, line, dashes, 2);
    }

    updateDrawable();
}

void OrvKEL_ModMatrix_AssignUnit::resized()
{
    resize_guiBounds();
    sourceBox.setBounds (layout.sourceList);
    targetBox.setBounds (layout.targetList);
    minKnob.setBounds (layout.minKnob);
    rangeKnob.setBounds (layout.rangeKnob);
    depthKnob.setBounds (layout.depthKnob);
}

// All four drawables are taken out and re-added, so each rebuild replaces the old paths rather
// than stacking new ones on them.
void OrvKEL_ModMatrix_AssignUnit::updateDrawable()
{
    for (auto& drawable : frameDrawables)
        frameComposite.removeChildComponent (&drawable);

    juce::Path frame;
    // The outline is inset by half a pixel, so its 1-pixel stroke lies entirely inside the bounds.
    frame.addRoundedRectangle (guiBoundsF.getX() + 0.5f, guiBoundsF.getY() + 0.5f, guiBoundsF.getWidth() - 1.0f,
                               guiBoundsF.getHeight() - 1.0f, 2.0f);
    juce::Path frameOutline;
    juce::PathStrokeType (1.0f).createStrokedPath (frameOutline, frame);
    frameDrawables[0].setPath (frameOutline);
    frameDrawables[0].setFill (juce::Colour (0xff656565));

    frameDrawables[1].setPath (captionPath ("Source", layout.sourceCaption));
    frameDrawables[2].setPath (captionPath ("Target", layout.targetCaption));
    frameDrawables[1].setFill (juce::Colour (0xff909090));
    frameDrawables[2].setFill (juce::Colour (0xff909090));

    frameDrawables[3].setPath (separatorPath);
    frameDrawables[3].setFill (juce::Colour (0xff606060));

    // The frame and the two captions (indices 0..2) are always added. The separator is added only
    // when its path is not empty.
    for (size_t i = 0; i < frameDrawables.size(); ++i)
        if (i < 3 || ! separatorPath.isEmpty())
            frameComposite.addAndMakeVisible (frameDrawables[i]);

    frameComposite.setBounds (getLocalBounds());
}

VuvEDO2_ModMatrix_ViewPanel::VuvEDO2_ModMatrix_ViewPanel()
{
    baseColour = theme->colour (14);

    // Rows 0..7 become parameter prefixes modmx1..modmx8.
    for (int i = 0; i < 8; ++i)
    {
        rows.push_back (std::make_unique<OrvKEL_ModMatrix_AssignUnit> (i));
        addAndMakeVisible (*rows.back());
    }
}

VuvEDO2_ModMatrix_ViewPanel::~VuvEDO2_ModMatrix_ViewPanel()
{
    while (! rows.empty())
        rows.pop_back();
}

void VuvEDO2_ModMatrix_ViewPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    for (auto& row : rows)
        row->setAttachments (state);
}

void VuvEDO2_ModMatrix_ViewPanel::paint (juce::Graphics& g) { g.fillAll (panelColour); }

// Returns early when the size is unchanged and not empty. rowBounds holds one rectangle for each
// of the eight rows that resized places.
void VuvEDO2_ModMatrix_ViewPanel::resize_guiBounds()
{
    if (getLocalBounds() == guiBounds && ! guiBounds.isEmpty())
        return;

    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    rowBounds = OrvModMatrixLayouts::rowPanel (guiBounds);
}

void VuvEDO2_ModMatrix_ViewPanel::resized()
{
    resize_guiBounds();

    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->setBounds (rowBounds[i]);
}

VuvEDO2_Mod_ModMatrixMainPanel::VuvEDO2_Mod_ModMatrixMainPanel()
{
    baseColour = theme->colour (14);
    addAndMakeVisible (rowPanel);
    addAndMakeVisible (rowViewport);
    rowViewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffdaa12e));
    rowViewport.getVerticalScrollBar().setColour (juce::ScrollBar::backgroundColourId, juce::Colour (0xffdaa12e));
    // The viewport does not own the row panel; the panel is a member of this strip.
    rowViewport.setViewedComponent (&rowPanel, false);
    // Passing true makes the listener receive presses from every nested child, including every
    // row's lists and knobs.
    addMouseListener (&undoOnPress, true);
}

VuvEDO2_Mod_ModMatrixMainPanel::~VuvEDO2_Mod_ModMatrixMainPanel() { removeMouseListener (&undoOnPress); }

void VuvEDO2_Mod_ModMatrixMainPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    rowPanel.setAttachments (state);
}

void VuvEDO2_Mod_ModMatrixMainPanel::paint (juce::Graphics& g) { g.fillAll (panelColour); }

void VuvEDO2_Mod_ModMatrixMainPanel::resize_guiBounds()
{
    if (getLocalBounds() == guiBounds && ! guiBounds.isEmpty())
        return;

    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    rowPanelBounds = OrvModMatrixLayouts::rowPanelInStrip (guiBounds);
}

void VuvEDO2_Mod_ModMatrixMainPanel::resized()
{
    resize_guiBounds();
    // The viewport fills the strip. The row panel takes its own bounds from the layout, and the
    // viewport scrolls it.
    rowViewport.setBounds (getLocalBounds());
    rowViewport.setScrollBarThickness (OrvModMatrixLayouts::scrollBarThickness (getWidth()));
    rowPanel.setBounds (rowPanelBounds);
}

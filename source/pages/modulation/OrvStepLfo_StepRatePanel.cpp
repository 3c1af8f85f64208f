/*
 * Builds one rate cell per step, holding both a combo box and a rotary knob in the same bounds;
 * rateMode picks which one is visible (0 shows the menus, 1 shows the knobs). setAttachment binds
 * both sets to parameters named prefix plus step number. The value-tree methods copy the same
 * controls into properties keyed by menuBase or knobBase plus the step number, for saving and
 * restoring. Cell bounds come from the enclosing step LFO page's column rectangles, so each cell
 * lines up with its step column.
 */
#include "pages/modulation/OrvStepLfo_StepRatePanel.h"

#include "pages/modulation/OrvMod2_StepLfoPanel.h"
#include "pages/modulation/OrvStepLfo_StateTrees.h"

namespace
{
constexpr int numSteps = OrvStepLfoLayout::numSteps;
// Knob value written by initializeVtState, and passed as the fallback when a loaded tree's knob
// property is read.
constexpr double knobDefault = 0.5;
// Attribute stems for the tree; stepAttribute appends the step number 1..numSteps, so these names
// are separate from the parameter prefixes given to setAttachment.
const juce::String menuBase { "rate_mode1_step" };
const juce::String knobBase { "rate_mode2_step" };
const juce::String tooltip { "Step Rate  :  sets the lfo rate of this step" };
} // namespace

const juce::StringArray& OrvStepLfo_StepRatePanel::rateItemNames()
{
    // The order fixes the ids: addItemList starts at 1, so "Slave" is id 1 and "1/64" is id 2.
    // Reordering changes what every stored id or parameter index means.
    static const juce::StringArray names { "Slave", "1/64", "1/32T", "1/64D", "1/32", "1/16T", "1/32D", "1/16", "1/8T",
                                           "1/16D", "1/8",  "1/4T",  "1/8D",  "1/4",  "1/2T",  "1/4D",  "1/2",  "1/1T",
                                           "1/2D",  "1/1",  "2/1T",  "1/1D",  "2/1",  "4/1T",  "2/1D",  "4/1" };
    return names;
}

OrvStepLfo_StepRatePanel::OrvStepLfo_StepRatePanel()
{
    rowBackground = colorTheme->backgroundColour;
    // Fills the tree with defaults before any control exists, so a save before any load still has
    // every step's properties.
    initializeVtState();

    for (auto& m : rateMenus)
    {
        addAndMakeVisible (m);
        m.setName ("Step Rate Menu");
        m.setLookAndFeel (&menuStyle.get());
        m.setEditableText (false);
        m.setJustificationType (juce::Justification::centredLeft);
        m.setScrollWheelEnabled (true);
        m.setTooltip (tooltip);
        // Ids start at 1 because a combo box id of 0 means nothing is selected.
        m.addItemList (rateItemNames(), 1);
    }

    for (auto& k : rateKnobs)
    {
        addAndMakeVisible (k);
        k.setName ("stepratemode2");
        k.setLookAndFeel (&knobStyle.get());
        k.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        k.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        // The final true makes the knob stop at both ends instead of wrapping round.
        k.setRotaryParameters (4.0840702f, 8.4823008f, true);
        k.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        k.setVelocityBasedMode (true);
        // Velocity drag uses sensitivity 1.0, threshold 1 and offset 0.015. Holding ctrl, alt or
        // command swaps to the other drag mode while held.
        k.setVelocityModeParameters (1.0, 1, 0.015, true,
                                     (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier
                                                                  | juce::ModifierKeys::altModifier
                                                                  | juce::ModifierKeys::commandModifier));
        k.setTooltip (tooltip);
    }

    updateCompColor();
    // rateMode starts at 0, so at first the menus show and the knobs are hidden.
    updateStepRateMode();
    setTooltip (tooltip);
}

OrvStepLfo_StepRatePanel::~OrvStepLfo_StepRatePanel()
{
    // Clears every control's style pointer and parameter binding explicitly while the controls and
    // the shared styles still exist.
    for (auto& m : rateMenus)
        m.setLookAndFeel (nullptr);
    menuAttachments.clear();
    knobAttachments.clear();
    for (auto& k : rateKnobs)
        k.setLookAndFeel (nullptr);
}

void OrvStepLfo_StepRatePanel::setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& menuPrefix,
                                              const juce::String& knobPrefix)
{
    // Parameter ids number steps from 1 while the arrays start at 0, hence k - 1; for example
    // index 0 binds to menuPrefix + "1".
    for (int k = 1; k <= numSteps; ++k)
    {
        auto& m = rateMenus[(size_t) k - 1];
        menuAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
            state, menuPrefix + juce::String (k), m));
        m.setComponentID (menuPrefix + juce::String (k));

        auto& knob = rateKnobs[(size_t) k - 1];
        knobAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            state, knobPrefix + juce::String (k), knob));
        knob.setComponentID (knobPrefix + juce::String (k));
    }
}

void OrvStepLfo_StepRatePanel::setActiveStepRateMode (int mode)
{
    // Choosing the mode already shown skips the visibility pass.
    if (mode == rateMode)
        return;

    rateMode = mode;
    updateStepRateMode();
}

void OrvStepLfo_StepRatePanel::updateStepRateMode()
{
    // Modes 0 and 1 each show exactly one control per cell; any other mode hides both.
    for (size_t k = 0; k < rateMenus.size(); ++k)
    {
        rateMenus[k].setVisible (rateMode == 0);
        rateKnobs[k].setVisible (rateMode == 1);
    }
}

void OrvStepLfo_StepRatePanel::setStepStartAndSize (juce::Point<int> startAndSize)
{
    // stepWindow takes start (x) and size (y) and yields one inside flag per step. Outside steps
    // drop to a quarter alpha but stay editable.
    const auto inside = OrvStepLfoLayout::stepWindow (startAndSize.x, startAndSize.y);
    for (size_t k = 0; k < rateMenus.size(); ++k)
    {
        rateMenus[k].setAlpha (inside[k] ? 1.0f : 0.25f);
        rateKnobs[k].setAlpha (inside[k] ? 1.0f : 0.25f);
    }
}

void OrvStepLfo_StepRatePanel::initializeVtState()
{
    // Each menu defaults to id 1 ("Slave"), and each knob to knobDefault.
    vtState = juce::ValueTree (OrvStepLfoTrees::rateType);
    for (int k = 1; k <= numSteps; ++k)
    {
        vtState.setProperty (OrvStepLfoTrees::stepAttribute (menuBase, k), 1.0, nullptr);
        vtState.setProperty (OrvStepLfoTrees::stepAttribute (knobBase, k), knobDefault, nullptr);
    }
}

void OrvStepLfo_StepRatePanel::updateValueTreeState()
{
    // Rebuilds the tree if a load left it invalid, so the writes below always have a target.
    if (! vtState.isValid())
        initializeVtState();

    for (int k = 1; k <= numSteps; ++k)
    {
        // Stores the combo box id, not the parameter index, so a stored 1 means "Slave" and 0
        // means nothing selected.
        vtState.setProperty (OrvStepLfoTrees::stepAttribute (menuBase, k), rateMenus[(size_t) k - 1].getSelectedId(),
                             nullptr);
        vtState.setProperty (OrvStepLfoTrees::stepAttribute (knobBase, k), rateKnobs[(size_t) k - 1].getValue(),
                             nullptr);
    }
}

juce::ValueTree OrvStepLfo_StepRatePanel::getValueTreeState()
{
    // Refreshes from the controls first. The returned ValueTree shares its data with vtState.
    updateValueTreeState();
    return vtState;
}

void OrvStepLfo_StepRatePanel::setValueTreeState (juce::ValueTree tree)
{
    // An invalid tree is adopted but leaves the controls untouched; the next updateValueTreeState
    // replaces it with defaults.
    vtState = tree;
    if (! vtState.isValid())
        return;

    for (int k = 1; k <= numSteps; ++k)
    {
        // Synchronous notification lets the attachment push each step's choice to its parameter
        // before the next step is read.
        rateMenus[(size_t) k - 1].setSelectedId (
            OrvStepLfoTrees::rateItemFrom (tree.getProperty (OrvStepLfoTrees::stepAttribute (menuBase, k))),
            juce::sendNotificationSync);

        // The knob is set only when numberFrom yields a value; otherwise it keeps its current
        // position.
        if (const auto knob = OrvStepLfoTrees::numberFrom (
                tree.getProperty (OrvStepLfoTrees::stepAttribute (knobBase, k)), knobDefault))
            rateKnobs[(size_t) k - 1].setValue (*knob, juce::sendNotificationSync);
    }
}

void OrvStepLfo_StepRatePanel::paint (juce::Graphics& g) { g.fillAll (rowBackground); }

void OrvStepLfo_StepRatePanel::resized()
{
    // Without the page as an ancestor, buttonRects keeps its previous (initially empty)
    // rectangles.
    if (auto* page = findParentComponentOfClass<OrvMod2_StepLfoPanel>())
        buttonRects = OrvStepLfoLayout::cellsFromColumns (page->getBaseRectList(), getHeight());

    for (size_t k = 0; k < rateMenus.size(); ++k)
    {
        // Menu and knob share one cell; only visibility tells them apart.
        rateMenus[k].setBounds (buttonRects[k]);
        rateKnobs[k].setBounds (buttonRects[k]);
    }
}

void OrvStepLfo_StepRatePanel::updateCompColor()
{
    for (auto& m : rateMenus)
    {
        // Everything derives from baseColor and the theme, so calling this again after a colour
        // change restyles every control.
        m.setColour (juce::ComboBox::backgroundColourId, colorTheme->backgroundColour);
        m.setColour (juce::ComboBox::textColourId, baseColor.brighter (0.5f));
        m.setColour (juce::ComboBox::outlineColourId, baseColor.withAlpha (0.35f));
    }

    for (auto& k : rateKnobs)
    {
        k.setColour (juce::Slider::backgroundColourId, colorTheme->backgroundColour);
        k.setColour (juce::Slider::textBoxOutlineColourId, baseColor.withAlpha (0.35f));
        k.setColour (juce::Slider::textBoxTextColourId, baseColor.brighter (0.5f));
    }
}

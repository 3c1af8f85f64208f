/*
 * Builds the upper panel of the envelope page: the drawing field, two help labels that ignore the
 * mouse, and a phase bar whose rectangles come from OrvGRX_Layouts on each resize. One second
 * after construction it looks for its page. Once a hub is there, it binds its value to the slot's
 * display source 1 and listens to it. Each change of that value redraws the bar, but only while
 * the panel is enabled. Tree reads and writes pass straight through to the field.
 */
#include "pages/modulation/OrvGRX_EnvPanel.h"

#include "editor/OrvEditorHub.h"
#include "pages/modulation/OrvMod2_GrxPanel.h"

OrvGRX_EnvPanel::OrvGRX_EnvPanel()
{
    addAndMakeVisible (bar);
    addAndMakeVisible (field);

    for (auto* label : { &firstLabel, &secondLabel })
    {
        // labelStyle is a shared resource, so both labels draw with one look-and-feel object that
        // is shared with other users of the same class.
        label->setLookAndFeel (&*labelStyle);
        label->setEditable (false);
        // The labels pass clicks through, so a press on the help text never reaches anything but
        // the panel.
        label->setInterceptsMouseClicks (false, false);
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*label);
    }

    updateCompColor();

    // The safe pointer turns the delayed call into a no-op when the panel is deleted within the
    // delay.
    juce::Component::SafePointer<OrvGRX_EnvPanel> safeThis (this);
    juce::Timer::callAfterDelay (displayHookUpDelayMs,
                                 [safeThis]
                                 {
                                     if (safeThis != nullptr)
                                         safeThis->tryToGetDispSrcValue();
                                 });
}

OrvGRX_EnvPanel::~OrvGRX_EnvPanel()
{
    // labelStyle is declared last, so it is destroyed first among the members; the labels drop it
    // here, before that happens.
    phaseSource.removeListener (this);
    firstLabel.setLookAndFeel (nullptr);
    secondLabel.setLookAndFeel (nullptr);
}

void OrvGRX_EnvPanel::paint (juce::Graphics& g) { g.fillAll (colorTheme->backgroundColour); }

void OrvGRX_EnvPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    // The layout must be computed before resized places the children, since they read their
    // rectangles from it.
    layout = OrvGRX_Layouts::envPanel (getWidth(), getHeight());
}

void OrvGRX_EnvPanel::resized()
{
    resize_guiBounds();
    field.setBounds (layout.field);
    firstLabel.setBounds (layout.firstLabel);
    secondLabel.setBounds (layout.secondLabel);
}

void OrvGRX_EnvPanel::tryToGetDispSrcValue()
{
    const auto* page = findParentComponentOfClass<OrvMod2_GrxPanel>();

    // Without a page or hub this returns unbound, and the bar stays as it is until a later call
    // succeeds.
    if (page == nullptr || page->getHub() == nullptr)
        return;

    phaseSource.referTo (page->getHub()->getModDisplaySrc (page->getSlotIndex(), 1));

    // referTo may run again on a repeat call, but the exchange adds the listener only on the first
    // success, so a repeat never doubles the callbacks.
    if (! std::exchange (phaseBound, true))
        phaseSource.addListener (this);
}

void OrvGRX_EnvPanel::valueChanged (juce::Value&)
{
    // While the panel is disabled, phase changes are ignored and the bar keeps its last width.
    if (isEnabled())
        drawPosBar();
}

void OrvGRX_EnvPanel::drawPosBar()
{
    juce::Path path;
    // The phase scales the field's width: with phase 0.25, a field 400 wide and a strip at x 20,
    // the bar runs from x 20 to x 100.
    path.addRectangle (
        OrvGRX_Layouts::phaseBar ((double) phaseSource.getValue(), layout.field.getWidth(), layout.barStrip));
    bar.setPath (path);
}

void OrvGRX_EnvPanel::setValueTreeMaster (const juce::ValueTree& tree) { field.setValueTreeMaster (tree); }

const juce::ValueTree& OrvGRX_EnvPanel::getValueTreeState()
{
    // The field's tree is rebuilt from its current points first, so the reference returned
    // reflects any edit not yet handed over.
    field.updateValueTreeState();
    return field.getValueTree();
}

void OrvGRX_EnvPanel::updateCompColor()
{
    field.setBaseColor (baseColor);
    const auto textColour = baseColor.brighter (3.0f).withAlpha (0.7f);

    for (auto* label : { &firstLabel, &secondLabel })
    {
        label->setColour (juce::Label::backgroundColourId, colorTheme->backgroundColour);
        label->setColour (juce::Label::textColourId, textColour);
    }

    bar.setFill (baseColor.withAlpha (0.5f));
}

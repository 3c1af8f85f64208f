/*
 * Hosts the step-LFO page: a wave selector over five rows (steps, locks, rates, on/off, control),
 * all coloured with the slot colour. `setAttachment` binds each row to "mod<n>_slfo_…" parameters
 * and arms a one-shot timer. The timer reads the start and size knobs and hands that step window
 * to four rows. The async update re-applies the base colour to every child. The preset popup and
 * preset-folder settings only act when an editor or hub is found above the panel.
 */
#include "pages/modulation/OrvMod2_StepLfoPanel.h"

#include "editor/OrvEditorHub.h"
#include "editor/OrvPopupRepaint.h"
#include "params/PluginSettingState.h"

OrvMod2_StepLfoPanel::OrvMod2_StepLfoPanel (int slot)
    : waveSelector (slot)
{
    slotIndex = slot;
    // `isPositiveAndBelow` rejects both a negative slot and one at or past the colour count; in
    // either case `baseColor` keeps its prior value.
    if (juce::isPositiveAndBelow (slot, (int) colorTheme->slotColours.size()))
        baseColor = colorTheme->slotColours[(size_t) slot];

    addAndMakeVisible (waveSelector);
    waveSelector.setBaseColor (baseColor);
    for (auto* row :
         std::initializer_list<OrvMod2_GuiBase*> { &stepPanel, &lockPanel, &ratePanel, &onOffPanel, &controlPanel })
    {
        addAndMakeVisible (row);
        row->setBaseColor (baseColor);
    }

    // Each press is an undo step, and a list's choice joins the step of the press that opened it.
    addMouseListener (&undoOnPress, true);
    // The list menus are listened to directly, in addition to the recursive mouse listener.
    controlPanel.getSpeedMenu().addListener (&undoOnPress);
    for (int k = 0; k < OrvStepLfoLayout::numSteps; ++k)
        ratePanel.getMenu (k).addListener (&undoOnPress);

    // Cancel-then-trigger merges repeated requests into one later `handleAsyncUpdate`, which
    // colours the children again, the wave selector included.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

OrvMod2_StepLfoPanel::~OrvMod2_StepLfoPanel()
{
    // The listeners are detached before the members they point into are destroyed.
    removeMouseListener (&undoOnPress);
    controlPanel.getSpeedMenu().removeListener (&undoOnPress);
    for (int k = 0; k < OrvStepLfoLayout::numSteps; ++k)
        ratePanel.getMenu (k).removeListener (&undoOnPress);
    // Both the async update and the timer are stopped so neither can fire on a destroyed panel.
    cancelPendingUpdate();
    stopTimer();
}

void OrvMod2_StepLfoPanel::setAttachment (juce::AudioProcessorValueTreeState& state, int slot)
{
    // For slot 0, `n` is "mod1", giving names such as "mod1_slfo_wave".
    const auto n = "mod" + juce::String (slot + 1);
    waveSelector.setAttachment (state, n + "_slfo_wave");
    stepPanel.setAttachment (state, n + "_slfo_w", n + "_slfo_vl");
    lockPanel.setAttachment (state, n + "_slfo_lk");
    ratePanel.setAttachment (state, n + "_slfo_m1_r", n + "_slfo_m2_r");
    onOffPanel.setAttachment (state, n + "_slfo_on");
    controlPanel.setAttachment (state, n + "_slfo_start", n + "_slfo_size", n + "_slfo_spd", n + "_slfo_stepratemode",
                                n + "_slfo_swg");

    // The rows learn the window only from the timer; a window equal to the knobs' first values would
    // otherwise never reach them.
    startTimer (windowDelayMs);
}

void OrvMod2_StepLfoPanel::setPresetFolderPath (juce::String folder) { presetFolder = folder; }

// After new state is loaded, the same one-shot timer is armed again, so the rows re-read the
// window from the knobs.
void OrvMod2_StepLfoPanel::stateApplied() { startTimer (windowDelayMs); }

void OrvMod2_StepLfoPanel::setActiveWave (int wave) { stepPanel.setActiveWave (wave); }

void OrvMod2_StepLfoPanel::trigWaveSelLockButton() { waveSelector.setWaveSelectLock(); }

void OrvMod2_StepLfoPanel::stepLockChanged()
{
    // `lockBuffer` is reused on each call: the lock row fills it and the step row reads it.
    lockPanel.getStepLockList (lockBuffer);
    stepPanel.setStepLocks (lockBuffer);
}

OrvStepLfoLayout::StepRects OrvMod2_StepLfoPanel::getBaseRectList() const { return stepPanel.getColumnRects(); }

void OrvMod2_StepLfoPanel::openPopupMenu()
{
    // With no editor above the panel, no menu is shown.
    if (OrvEditorHub::findEditor (*this) == nullptr)
        return;

    const auto mouse = juce::Desktop::getMousePosition();
    auto menu = getMyPresetMenu();
    // The menu sizes are portions of the panel (0.12 of its width, 0.09 of its height), and a
    // zero-sized target area at the mouse anchors it there.
    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth (OrvLayoutMath::portion (getWidth(), 0.12f))
                             .withStandardItemHeight (OrvLayoutMath::portion (getHeight(), 0.09f))
                             .withMaximumNumColumns (16)
                             .withTargetComponent (this)
                             .withTargetScreenArea ({ mouse.x, mouse.y, 0, 0 });

    menu.showMenuAsync (
        options,
        OrvPopupRepaint::onClose (this,
                                  [safe = juce::Component::SafePointer<OrvMod2_StepLfoPanel> (this)] (int id)
                                  {
                                      // The `SafePointer` turns null if the panel is deleted while
                                      // the menu is open. An id of 0 means the menu closed without
                                      // a choice.
                                      if (safe != nullptr && id > 0)
                                          safe->presetMenuHandler (id, safe.getComponent());
                                  }));
}

void OrvMod2_StepLfoPanel::presetFolderPathIsChanged (const juce::String& path)
{
    // With no hub found, the path is neither stored nor saved.
    if (auto* hub = OrvEditorHub::findHub (*this))
    {
        auto& settings = hub->getSettingState();
        settings.setStepLfoPresetFolder (path);
        settings.updateAndSaveSettingFile();
    }
}

void OrvMod2_StepLfoPanel::openPresetFolderNotFoundWndw()
{
    if (auto* hub = OrvEditorHub::findHub (*this))
        hub->openPresetFolderNotFoundWndw();
}

void OrvMod2_StepLfoPanel::tryToGetDispSrcValue() { stepPanel.tryToGetDispSrcValue(); }

void OrvMod2_StepLfoPanel::updateCompColor()
{
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void OrvMod2_StepLfoPanel::handleAsyncUpdate()
{
    for (auto* child : std::initializer_list<OrvMod2_GuiBase*> { &stepPanel, &waveSelector, &lockPanel, &onOffPanel,
                                                                 &ratePanel, &controlPanel })
        child->setBaseColor (baseColor);
}

void OrvMod2_StepLfoPanel::timerCallback()
{
    // The timer is stopped first, so each start fires exactly one callback.
    stopTimer();
    auto& control = getControlRow();
    // Knob values are truncated and clamped to 0..15. For example, 20.7 becomes 20 and then 15; -1
    // becomes 0.
    const auto start = juce::jlimit (0, 15, (int) control.getStartKnob().getValue());
    const auto size = juce::jlimit (0, 15, (int) control.getSizeKnob().getValue());
    // x carries the start and y the size.
    const juce::Point<int> window { start, size };

    // Only these four rows receive the window; the control row that holds the knobs does not.
    stepPanel.setStepStartAndSize (window);
    lockPanel.setStepStartAndSize (window);
    ratePanel.setStepStartAndSize (window);
    onOffPanel.setStepStartAndSize (window);
}

void OrvMod2_StepLfoPanel::paint (juce::Graphics& g) { g.fillAll (colorTheme->backgroundColour); }

void OrvMod2_StepLfoPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    // The row rectangles are computed here and cached in `rects` for `resized`.
    rects = OrvStepLfoLayout::page (getWidth(), getHeight());
}

void OrvMod2_StepLfoPanel::resized()
{
    // This must run first, since the `setBounds` calls below read the fresh `rects`.
    resize_guiBounds();
    waveSelector.setBounds (rects.waveSelector);
    stepPanel.setBounds (rects.stepRow);
    lockPanel.setBounds (rects.lockRow);
    ratePanel.setBounds (rects.rateRow);
    onOffPanel.setBounds (rects.onOffRow);
    controlPanel.setBounds (rects.controlRow);
}

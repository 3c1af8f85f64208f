/*
 * Owns the eight block panels and lays them out with SeqPageLayout::blocks. After a delay it binds
 * a Value to the hub's block-position source. Each change of that Value decodes a block and a
 * step, moves the step light, and keeps litBlock and litStep matching what is lit.
 */
#include "pages/sequencer/SeqBlockViewPanel.h"

#include "editor/OrvEditorHub.h"
#include "pages/sequencer/SeqPageLayout.h"

SeqBlockViewPanel::SeqBlockViewPanel()
{
    for (int i = 0; i < numBlocks; ++i)
    {
        // Each block panel is built with its zero-based index.
        blocks[(size_t) i] = std::make_unique<VuvEDO2_SeqBlockUnitPanel> (i);
        addAndMakeVisible (*blocks[(size_t) i]);
    }

    // Wiring waits wiringDelayMs, so the hub lookup runs after construction. The SafePointer skips
    // the wiring if the panel has been deleted by then.
    juce::Timer::callAfterDelay (wiringDelayMs,
                                 [safeThis = juce::Component::SafePointer<SeqBlockViewPanel> (this)]
                                 {
                                     if (safeThis != nullptr)
                                         safeThis->wireToPlayhead();
                                 });
}

SeqBlockViewPanel::~SeqBlockViewPanel() { playhead.removeListener (this); }

void SeqBlockViewPanel::wireToPlayhead()
{
    if (auto* hub = OrvEditorHub::findHub (*this))
    {
        playhead.referTo (hub->getBlkPosSrc());
        playhead.addListener (this);
    }
}

void SeqBlockViewPanel::valueChanged (juce::Value&)
{
    // While the panel is disabled, changes are ignored and the previous light stays on.
    if (! isEnabled())
        return;

    // 10 x (block + 1) + step while a step sounds, -10 when stopped; a step digit of 8 or 9 lights nothing.
    const auto v = (int) playhead.getValue();
    // Example: 35 gives block 2 and step 5, so block 2 lights step 5. -10 gives block -2 and step
    // 0, so nothing lights.
    const auto block = v / 10 - 1;
    const auto step = v % 10;
    const auto lights = juce::isPositiveAndBelow (block, numBlocks) && juce::isPositiveAndBelow (step, 8);

    const auto newBlock = lights ? block : -1;

    // A new step in the same block only moves the light within it.
    if (newBlock != litBlock && litBlock >= 0)
        blocks[(size_t) litBlock]->resetStepPos();

    litBlock = newBlock;
    litStep = lights ? step : -1;

    if (lights)
        blocks[(size_t) block]->setStepPos (step);
}

void SeqBlockViewPanel::paint (juce::Graphics& g) { g.fillAll (theme->colour (0)); }

void SeqBlockViewPanel::resized()
{
    const auto rects = SeqPageLayout::blocks (getWidth(), getHeight());

    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i]->setBounds (rects[i]);
}

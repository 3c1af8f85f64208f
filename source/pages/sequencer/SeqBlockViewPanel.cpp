#include "pages/sequencer/SeqBlockViewPanel.h"

#include "editor/OrvEditorHub.h"

SeqBlockViewPanel::SeqBlockViewPanel()
{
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
    if (! isEnabled())
        return;

    // 10 x (block + 1) + step while a step sounds, -10 when stopped; a step digit of 8 or 9 lights nothing.
    const auto v = (int) playhead.getValue();
    const auto block = v / 10 - 1;
    const auto step = v % 10;
    const auto lights = juce::isPositiveAndBelow (block, numBlocks) && juce::isPositiveAndBelow (step, 8);

    litBlock = lights ? block : -1;
    litStep = lights ? step : -1;
    repaint();
}

void SeqBlockViewPanel::paint (juce::Graphics& g) { g.fillAll (theme->colour (0)); }

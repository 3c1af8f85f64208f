#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include "PanelPaint.h"

namespace
{
// The whole "SEQ" page of a fresh instance: settings column, chainer and block editors.
void paintSeqPage (benchmark::State& state)
{
    Vuvedo2AudioProcessor processor;
    processor.setWidthModeState (false);
    std::unique_ptr<Vuvedo2AudioProcessorEditor> editor (
        dynamic_cast<Vuvedo2AudioProcessorEditor*> (processor.createEditor()));
    auto& page = editor->getMainPanel().getSeqPage();
    paintAtScale (state, page.getWidth(), page.getHeight(),
                  [&] (juce::Graphics& g) { page.paintEntireComponent (g, false); });
}

// The baseline of the same run: a plain panel of the page's size filled once.
void paintPlainPanel (benchmark::State& state)
{
    paintAtScale (state, 960, 578, [] (juce::Graphics& g) { g.fillAll (juce::Colour (0xff1d1d1d)); });
}
} // namespace

// Argument: the editor scale in tenths.
BENCHMARK (paintSeqPage)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);
BENCHMARK (paintPlainPanel)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);

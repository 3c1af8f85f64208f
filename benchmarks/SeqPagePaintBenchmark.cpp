#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// The page painted into a software image at the editor scale given in tenths, as the editor paints its window.
template <typename Paint>
void paintAtScale (benchmark::State& state, int width, int height, Paint&& paint)
{
    const auto scale = static_cast<float> (state.range (0)) / 10.0f;
    juce::Image image (juce::Image::ARGB, static_cast<int> ((float) width * scale),
                       static_cast<int> ((float) height * scale), true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        paint (g);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
}

// The whole "SEQ" page of a fresh instance: settings column, chainer and block editors.
void paintSeqPage (benchmark::State& state)
{
    Vuvedo2AudioProcessor processor;
    processor.setWidthModeState (false);
    std::unique_ptr<Vuvedo2AudioProcessorEditor> editor (
        dynamic_cast<Vuvedo2AudioProcessorEditor*> (processor.createEditor()));
    auto& page = editor->getMainPanel().getSeqPage();
    paintAtScale (state, page.getWidth(), page.getHeight(), [&] (juce::Graphics& g)
                  { page.paintEntireComponent (g, false); });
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

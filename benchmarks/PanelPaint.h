#pragma once

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Paints into a software image of the given size at the editor scale given in tenths by the benchmark's
// argument, as the editor paints its window: paint draws one frame into the scaled context.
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

// Paints a panel of the given size in the same way.
template <typename Panel>
void paintPanelAtScale (benchmark::State& state, Panel& panel, int width, int height)
{
    panel.setSize (width, height);
    paintAtScale (state, width, height, [&panel] (juce::Graphics& g) { panel.paintEntireComponent (g, false); });
}

// The baseline beside a panel: a component of the same size that only fills itself.
class EmptyPanel : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1d1d1d)); }
};

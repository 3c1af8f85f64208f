#pragma once

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Paints a panel of the given size into a software image at the editor scale given in tenths by the
// benchmark's argument, as the editor paints its window.
template <typename Panel>
void paintPanelAtScale (benchmark::State& state, Panel& panel, int width, int height)
{
    const auto scale = static_cast<float> (state.range (0)) / 10.0f;
    panel.setSize (width, height);
    juce::Image image (juce::Image::ARGB, static_cast<int> ((float) width * scale),
                       static_cast<int> ((float) height * scale), true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        panel.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
}

// The baseline beside a panel: a component of the same size that only fills itself.
class EmptyPanel : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1d1d1d)); }
};

#include "lookandfeel/OrvCLAF_Base.h"
#include "pages/sequencer/VuvEDO2_BcMainPanel.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// The chainer section about as large as the settings column shows it at 100 %: its lower part, some
// 260 by 240 pixels.
constexpr int sectionWidth = 260;
constexpr int sectionHeight = 240;

// The baseline: a component of the same size that only fills itself.
class EmptyPanel : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff303030)); }
};

template <typename Panel>
void paintAtScale (benchmark::State& state, Panel& panel)
{
    const auto scale = static_cast<float> (state.range (0)) / 10.0f;
    panel.setSize (sectionWidth, sectionHeight);
    juce::Image image (juce::Image::ARGB, static_cast<int> (sectionWidth * scale),
                       static_cast<int> (sectionHeight * scale), true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        panel.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
}

void paintChainerSection (benchmark::State& state)
{
    juce::SharedResourcePointer<OrvCLAF_Base> base;
    OrvCLAF_Base::installAsDefault (*base);
    Vuvedo2AudioProcessor processor;
    auto& parameters = *processor.getValueTreeState();
    VuvEDO2_BcMainPanel section (parameters, juce::ValueTree ("MidiMapState"), processor.getMidiBcTree());
    section.setAttachments (parameters);
    paintAtScale (state, section);
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void paintEmptyPanelOfTheSameSize (benchmark::State& state)
{
    EmptyPanel panel;
    paintAtScale (state, panel);
}
} // namespace

// Argument: the editor scale in tenths.
BENCHMARK (paintChainerSection)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);
BENCHMARK (paintEmptyPanelOfTheSameSize)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);

#include "lookandfeel/OrvCLAF_Base.h"
#include "pages/sequencer/VuvEDO2_BcMainPanel.h"
#include "processor/PluginProcessor.h"

#include "PanelPaint.h"

namespace
{
// The chainer section about as large as the settings column shows it at 100 %: its lower part, some
// 260 by 240 pixels.
constexpr int sectionWidth = 260;
constexpr int sectionHeight = 240;

void paintChainerSection (benchmark::State& state)
{
    juce::SharedResourcePointer<OrvCLAF_Base> base;
    OrvCLAF_Base::installAsDefault (*base);
    Vuvedo2AudioProcessor processor;
    auto& parameters = *processor.getValueTreeState();
    VuvEDO2_BcMainPanel section (parameters, juce::ValueTree ("MidiMapState"), processor.getMidiBcTree());
    section.setAttachments (parameters);
    paintPanelAtScale (state, section, sectionWidth, sectionHeight);
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void paintEmptyPanelOfTheSameSize (benchmark::State& state)
{
    EmptyPanel panel;
    paintPanelAtScale (state, panel, sectionWidth, sectionHeight);
}
} // namespace

// Argument: the editor scale in tenths.
BENCHMARK (paintChainerSection)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);
BENCHMARK (paintEmptyPanelOfTheSameSize)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);

#include "lookandfeel/OrvCLAF_Base.h"
#include "pages/sequencer/VuvEDO2_SeqBlockUnitPanel.h"
#include "processor/PluginProcessor.h"

#include "PanelPaint.h"

namespace
{
// One block editor about as large as the page shows it at 100 %, four of them beside the settings column.
constexpr int editorWidth = 175;
constexpr int editorHeight = 540;

void paintBlockEditor (benchmark::State& state)
{
    juce::SharedResourcePointer<OrvCLAF_Base> base;
    OrvCLAF_Base::installAsDefault (*base);
    Vuvedo2AudioProcessor processor;
    VuvEDO2_SeqBlockUnitPanel editor (0);
    editor.setAttachments (*processor.getValueTreeState());
    editor.changeStepSize (7);
    paintPanelAtScale (state, editor, editorWidth, editorHeight);
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void paintEmptyBlockSizedPanel (benchmark::State& state)
{
    EmptyPanel panel;
    paintPanelAtScale (state, panel, editorWidth, editorHeight);
}
} // namespace

// Argument: the editor scale in tenths.
BENCHMARK (paintBlockEditor)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);
BENCHMARK (paintEmptyBlockSizedPanel)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);

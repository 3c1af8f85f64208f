#include "lookandfeel/OrvCLAF_Base.h"
#include "pages/sequencer/VuvEDO2_SeqBlockUnitPanel.h"
#include "processor/PluginProcessor.h"

#include "PanelPaint.h"
#include "support/XServerAtoms.h"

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

// A host writing block 1's step count within one turn of the message loop while the block editor shows in a
// window, and the layout that follows: range(0) - 1 passing counts, then one that changes the count shown, or,
// there and back, one that changes it and one that brings it back. One write a turn is the measure.
void writeStepCountsWithinOneTurn (benchmark::State& state, bool thereAndBack)
{
    // A bare Xvfb has no window manager to make the atoms JUCE's windows need; JUCE looks them up as it
    // first connects.
    createWindowManagerAtoms();
    juce::SharedResourcePointer<OrvCLAF_Base> base;
    OrvCLAF_Base::installAsDefault (*base);
    Vuvedo2AudioProcessor processor;
    auto& size = *processor.getValueTreeState()->getParameter ("blk1_seqsize");
    const auto write = [&size] (float count) { size.setValueNotifyingHost (size.convertTo0to1 (count - 1.0f)); };

    VuvEDO2_SeqBlockUnitPanel editor (0);
    editor.setAttachments (*processor.getValueTreeState());
    editor.setSize (editorWidth, editorHeight);
    editor.addToDesktop (0);
    editor.setVisible (true);

    const auto writes = (int) state.range (0);
    auto shown = 4.0f;

    for (auto _ : state)
    {
        const auto other = shown == 4.0f ? 8.0f : 4.0f;

        for (int w = 1; w < writes; ++w)
            write ((float) (w % 7 + 1));

        write (other);

        if (thereAndBack)
            write (shown);
        else
            shown = other;

        editor.handleUpdateNowIfNeeded();
    }

    editor.removeFromDesktop();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void changeStepCountWithinOneTurn (benchmark::State& state) { writeStepCountsWithinOneTurn (state, false); }
void writeStepCountThereAndBackWithinOneTurn (benchmark::State& state) { writeStepCountsWithinOneTurn (state, true); }
} // namespace

// Argument: the number of writes within one turn; run under xvfb-run.
BENCHMARK (changeStepCountWithinOneTurn)->Arg (1)->Arg (8)->Unit (benchmark::kMillisecond);
BENCHMARK (writeStepCountThereAndBackWithinOneTurn)->Arg (1)->Unit (benchmark::kMillisecond);

// Argument: the editor scale in tenths.
BENCHMARK (paintBlockEditor)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);
BENCHMARK (paintEmptyBlockSizedPanel)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);

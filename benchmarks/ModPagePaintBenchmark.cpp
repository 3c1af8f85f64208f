/*
 * Times painting the modulation page and one LFO scope into a software image at 100 % and 200 %,
 * beside a plain filled panel of the page's size as the baseline. A local paintAtScale wraps the
 * shared one so a prepare step runs before each timed frame; the scope uses it to feed one new
 * value per frame.
 */
#include "lookandfeel/OrvCLAF_Base.h"
#include "pages/modulation/VuvEDO2_ModPanelMain.h"
#include "processor/PluginProcessor.h"

#include "PanelPaint.h"

namespace
{
// Pixels at 100 %; the argument scales both.
constexpr int pageWidth = 960, pageHeight = 560;

// Paints the component at its size, prepare running before each frame.
template <typename Prepare>
void paintAtScale (benchmark::State& state, juce::Component& component, Prepare prepare)
{
    ::paintAtScale (state, component.getWidth(), component.getHeight(),
                    [&] (juce::Graphics& g)
                    {
                        // Runs inside the timed loop, so its cost counts in each frame.
                        prepare();
                        component.paintEntireComponent (g, false);
                    });
}

// The baseline of the same run: a plain panel of the page's size, filled.
struct PlainPanel : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff131313)); }
};

void paintPlainPanel (benchmark::State& state)
{
    PlainPanel panel;
    panel.setSize (pageWidth, pageHeight);
    paintAtScale (state, panel, [] {});
}

void paintModPage (benchmark::State& state)
{
    juce::SharedResourcePointer<OrvCLAF_Base> base;
    OrvCLAF_Base::installAsDefault (*base);
    {
        // The inner scope destroys page and processor before the default look and feel is cleared.
        Vuvedo2AudioProcessor processor;
        auto& params = *processor.getValueTreeState();
        VuvEDO2_ModPanelMain page (params, processor.getGrxData (0).pointTree, processor.getGrxData (1).pointTree,
                                   processor.getGrxData (2).pointTree, processor.getGrxData (3).pointTree, "", "");
        page.setSize (pageWidth, pageHeight);
        paintAtScale (state, page, [] {});
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// One LFO scope of a slot page's size with a full sweep drawn, repainted after each new value.
void paintLfoScope (benchmark::State& state)
{
    juce::SharedResourcePointer<OrvCLAF_Base> base;
    OrvCLAF_Base::installAsDefault (*base);
    {
        juce::Component page;
        OrvLFO2_WaveDispPanel scope;
        page.addAndMakeVisible (scope);
        page.setSize (340, 148);
        scope.setBounds (page.getLocalBounds());
        scope.setSlotColour (juce::Colour (0xff7ce8f4));

        juce::Value source;
        auto phase = 0.0f;
        const auto next = [&]
        {
            // The phase rises by 0.013 and drops to 0 once past 1, giving a cycle of 78 values.
            phase = phase > 1.0f ? 0.0f : phase + 0.013f;
            source = 0.5f + 0.5f * std::sin (phase * juce::MathConstants<float>::twoPi);
            scope.valueChanged (source);
        };

        // 130 values, more than one cycle, are fed before timing begins.
        for (int i = 0; i < 130; ++i)
            next();

        // next is the prepare step, so each frame adds one value and then paints.
        paintAtScale (state, scope, next);
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
} // namespace

// Argument: the editor scale in tenths.
BENCHMARK (paintPlainPanel)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);
BENCHMARK (paintModPage)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);
BENCHMARK (paintLfoScope)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);

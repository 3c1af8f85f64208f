#include "lookandfeel/OrvCLAF_Base.h"
#include "pages/modulation/OrvMod2_StepLfoPanel.h"

#include "PanelPaint.h"

namespace
{
constexpr int pageWidth = 800, pageHeight = 400;

// A step-LFO page with every step drawn: levels and waves of all kinds, a few steps off and locked.
struct DrawnPage
{
    DrawnPage()
    {
        OrvCLAF_Base::installAsDefault (*base);
        page.setBounds (0, 0, pageWidth, pageHeight);

        for (int s = 0; s < 16; ++s)
        {
            auto& step = page.getStepRow().getStepSlider (s);
            step.setValue (0.2 + 0.05 * s, juce::dontSendNotification);
            step.setTextValueSuffix (juce::String (s % 13));
            page.getOnOffRow().getButton (s).setToggleState (s % 5 != 0, juce::dontSendNotification);
            page.getLockRow().getButton (s).setToggleState (s % 4 == 0, juce::dontSendNotification);
            page.getRateRow().getMenu (s).setSelectedId (1 + s, juce::dontSendNotification);
        }
        page.getWaveSelector().getButton (13).setToggleState (true, juce::dontSendNotification);
    }

    ~DrawnPage() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    juce::SharedResourcePointer<OrvCLAF_Base> base;
    OrvMod2_StepLfoPanel page { 1 };
};

// The same area filled once: the floor every page's paint stands on.
struct PlainPage : juce::Component
{
    PlainPage() { setBounds (0, 0, pageWidth, pageHeight); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff202020)); }
};

void paintStepLfoPage (benchmark::State& state)
{
    DrawnPage drawn;
    paintAtScale (state, pageWidth, pageHeight,
                  [&] (juce::Graphics& g) { drawn.page.paintEntireComponent (g, false); });
}

void paintPlainPageBaseline (benchmark::State& state)
{
    PlainPage plain;
    paintAtScale (state, pageWidth, pageHeight, [&] (juce::Graphics& g) { plain.paintEntireComponent (g, false); });
}

// What a move of the playing-step highlight repaints: the step it leaves and the step it reaches.
void paintStepLfoHighlightMove (benchmark::State& state)
{
    DrawnPage drawn;
    auto& row = drawn.page.getStepRow();
    const auto areas = OrvStepLfo_StepPanel::highlightRepaintAreas (row.getColumnRects(), 4, 5);
    juce::RectangleList<int> dirty;
    for (const auto& area : areas)
        dirty.add (area + row.getPosition());

    paintAtScale (state, pageWidth, pageHeight,
                  [&] (juce::Graphics& g)
                  {
                      g.reduceClipRegion (dirty);
                      drawn.page.paintEntireComponent (g, false);
                  });
}
} // namespace

// Argument: the editor scale in tenths.
BENCHMARK (paintPlainPageBaseline)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);
BENCHMARK (paintStepLfoPage)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);
BENCHMARK (paintStepLfoHighlightMove)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);

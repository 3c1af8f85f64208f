/*
 * Measures how long the editor's drawing styles take to paint. One component holds sliders,
 * labels, combo boxes, text buttons, tick toggles, two tab bars and a scroll bar, and each child
 * gets one of the look-and-feel objects. Each iteration paints the whole component into an ARGB
 * software image. The constructor installs the base style as the default, builds the children and
 * sets the size, which lays them out in bands through resized. The destructor detaches every style
 * first. The benchmark runs at scales 1.0 and 2.0 and reports iterations as a frame rate.
 */
#include "lookandfeel/OrvCLAF_BarSliders.h"
#include "lookandfeel/OrvCLAF_CellButtons.h"
#include "lookandfeel/OrvCLAF_FramedButtons.h"
#include "lookandfeel/OrvCLAF_InfoSvgLabel.h"
#include "lookandfeel/OrvCLAF_InvertedButtons.h"
#include "lookandfeel/OrvCLAF_MenuStyles.h"
#include "lookandfeel/OrvCLAF_ModKnob.h"
#include "lookandfeel/OrvCLAF_NumbLabel.h"
#include "lookandfeel/OrvCLAF_NumberBoxes.h"
#include "lookandfeel/OrvCLAF_OwnButtons.h"
#include "lookandfeel/OrvCLAF_TabbedComp.h"
#include "lookandfeel/OrvCLAF_TargetParamLabel.h"
#include "lookandfeel/OrvCLAF_TextLabels.h"
#include "lookandfeel/OrvCLAF_ViewPort.h"
#include "lookandfeel/OrvMod2_CLAF_BarSliders.h"
#include "lookandfeel/OrvMod2_CLAF_FlatMenu.h"
#include "lookandfeel/OrvMod2_CLAF_Labels.h"
#include "lookandfeel/OrvMod2_CLAF_NumberBoxes.h"
#include "lookandfeel/OrvMod2_CLAF_PushButtons.h"
#include "lookandfeel/OrvMod2_CLAF_StepButtons.h"
#include "lookandfeel/OrvMod2_CLAF_TabbedComp.h"
#include "lookandfeel/OrvMod2_CLAF_WaveButtons.h"

#include <benchmark/benchmark.h>

namespace
{
// A 960 by 605 panel tiled with every slider, button, label, menu and tab style of the editor, painted as the
// editor paints its window.
class StyleGrid : public juce::Component
{
public:
    // The shared style objects are members, so they exist before this body hands their addresses
    // to the children.
    StyleGrid()
    {
        // Makes the base style the process-wide default, so anything without its own style, the
        // grid's own background included, draws with it.
        OrvCLAF_Base::installAsDefault (*base);

        // One row of the table the slider loop cycles through: the look-and-feel, the JUCE slider
        // style, and the name and value suffix set on each slider built from it.
        struct SliderKind
        {
            juce::LookAndFeel* style;
            juce::Slider::SliderStyle sliderStyle;
            const char* name;
            const char* suffix;
        };

        // Rotary kinds are dragged horizontally or vertically; bar kinds fill vertically like a
        // level bar.
        const auto rotary = juce::Slider::RotaryHorizontalVerticalDrag, bar = juce::Slider::LinearBarVertical;
        const std::vector<SliderKind> sliderKinds {
            { &msl.get(), bar, "Pitch", "" },
            { &oct.get(), bar, "Oct", "" },
            { &grid.get(), bar, "Grid", "" },
            { &numbBoxSlider.get(), rotary, "Swing", "" },
            { &noLabel.get(), rotary, "RecLeng", "" },
            { &numbBox.get(), rotary, "Div", "" },
            { &knob.get(), rotary, "Depth", "" },
            { &minRng.get(), rotary, "Min ", "" },
            { &modNumbBox.get(), rotary, "LFO Rate", "nosync" },
            { &modNumbBox2.get(), rotary, "Swing", "" },
            { &modSmooth.get(), rotary, "Smooth", "" },
            { &modProb.get(), bar, "Prob", "" },
            { &modWave.get(), bar, "Wave", "3" },
        };
        // The 40 labels cycle through these 15 styles. Since 40 = 2 × 15 + 10, the first ten
        // styles get three labels each and the last five get two.
        const std::vector<juce::LookAndFeel*> labelStyles { &section.get(),    &logo.get(),     &stepPos.get(),
                                                            &secLabel4.get(),  &valDisp.get(),  &numbLabel.get(),
                                                            &target.get(),     &tpDisp.get(),   &tooltip.get(),
                                                            &info.get(),       &modParam.get(), &modDescript.get(),
                                                            &modSection.get(), &modUnit.get(),  &modWaveform.get() };

        // The 48 sliders cycle through the 13 kinds. Since 48 = 3 × 13 + 9, kinds 0 to 8 appear
        // four times and kinds 9 to 12 three times.
        for (int i = 0; i < 48; ++i)
        {
            const auto& kind = sliderKinds[static_cast<size_t> (i) % sliderKinds.size()];
            auto& slider =
                sliders.emplace_back (std::make_unique<juce::Slider> (kind.sliderStyle, juce::Slider::NoTextBox));
            slider->setName (kind.name);
            slider->setTextValueSuffix (kind.suffix);
            // A continuous range of 0 to 9, with the values 0 to 8 from the next line, gives the
            // sliders different fill levels. For example, slider 10 gets value 1.
            slider->setRange (0.0, 9.0, 0.0);
            slider->setValue (i % 9);
            slider->setColour (juce::Slider::trackColourId, juce::Colour (0xff2d90f5));
            slider->setLookAndFeel (kind.style);
            addAndMakeVisible (*slider);
        }

        for (int i = 0; i < 40; ++i)
        {
            // Labels read "Block 1" up to "Block 40".
            auto& label = labels.emplace_back (std::make_unique<juce::Label> ("", "Block " + juce::String (i + 1)));
            label->setLookAndFeel (labelStyles[static_cast<size_t> (i) % labelStyles.size()]);
            // Cycles 0 to 5 across the labels; label 7, for example, gets 1.
            label->getProperties().set ("index", i % 6);
            addAndMakeVisible (*label);
        }

        for (int i = 0; i < 16; ++i)
        {
            auto& box = boxes.emplace_back (std::make_unique<juce::ComboBox>());
            // Item IDs start at 1, so Major is 1, Minor 2 and Dorian 3. The selected ID and the
            // menu style below both follow i % 3, so each menu style always shows the same item:
            // flat Major, snap Minor, mod Dorian.
            box->addItemList ({ "Major", "Minor", "Dorian" }, 1);
            box->setSelectedId (1 + i % 3, juce::dontSendNotification);
            const std::array<juce::LookAndFeel*, 3> menuStyles { &flatMenu.get(), &snapMenu.get(), &modMenu.get() };
            box->setLookAndFeel (menuStyles[static_cast<size_t> (i) % menuStyles.size()]);
            addAndMakeVisible (*box);
        }

        // 24 kinds for 32 buttons, so kinds 0 to 7 are used twice (at i and i + 24). Because 24 is
        // even, both copies share a toggle state: even kinds are always drawn on and odd kinds
        // always off.
        const std::vector<std::pair<juce::LookAndFeel*, const char*>> buttonKinds {
            { &seqDir.get(), "<" },       { &seqDir2.get(), "R1" },
            { &preset.get(), "Menu" },    { &midiMap.get(), "Midi Input Map" },
            { &rc.get(), "R" },           { &page.get(), "1" },
            { &stepOnOff.get(), "" },     { &stepTie.get(), "T" },
            { &stepLock.get(), "" },      { &lock.get(), "" },
            { &power.get(), "" },         { &customScale.get(), "" },
            { &flat.get(), "Overwrite" }, { &rec.get(), "" },
            { &modLfo.get(), "Tri" },     { &modSLfo.get(), "Bias" },
            { &modFlat.get(), "Sync" },   { &modPower.get(), "P" },
            { &modMenuButton.get(), "" }, { &modPush.get(), ">" },
            { &modPreset.get(), "<" },    { &modStepOnOff.get(), "" },
            { &modStepLock.get(), "" },   { &modRateMode.get(), "" },
        };

        for (int i = 0; i < 32; ++i)
        {
            const auto& [style, text] = buttonKinds[static_cast<size_t> (i) % buttonKinds.size()];
            auto& button = buttons.emplace_back (std::make_unique<juce::TextButton> (text));
            button->setClickingTogglesState (true);
            button->setToggleState (i % 2 == 0, juce::dontSendNotification);
            button->setLookAndFeel (style);
            addAndMakeVisible (*button);
        }

        // Four tick toggles, alternating on and off.
        for (int i = 0; i < 4; ++i)
        {
            auto& toggle = toggles.emplace_back (std::make_unique<juce::ToggleButton> ("Auto Scroll"));
            toggle->setToggleState (i % 2 == 0, juce::dontSendNotification);
            toggle->setLookAndFeel (&tick.get());
            addAndMakeVisible (*toggle);
        }

        modTabs.setLookAndFeel (&modTabStyle.get());

        // An insert index of -1 appends, so the five tabs keep this order.
        for (auto* kind : { "LFO", "P-LFO", "S-LFO", "GRADIX", "S&H" })
            modTabs.addTab (kind, juce::Colour (0xff202020), -1);

        addAndMakeVisible (modTabs);

        tabs.setLookAndFeel (&tabStyle.get());
        tabs.addTab ("SEQ", juce::Colour (0xff1d1d1d), 0);
        tabs.addTab ("MOD", juce::Colour (0xff1d1d1d), 1);
        addAndMakeVisible (tabs);

        // A range of 0 to 100 with 20 to 30 showing draws a thumb a tenth of the track long,
        // starting a fifth of the way along.
        scrollbar.setLookAndFeel (&viewPort.get());
        scrollbar.setRangeLimits (0.0, 100.0);
        scrollbar.setCurrentRange (20.0, 30.0);
        addAndMakeVisible (scrollbar);

        // Changing the size from zero calls resized, which places every child; the children are
        // never painted unplaced.
        setSize (960, 605);
    }

    // Runs before the members are destroyed. Each child and the global default let go of their
    // styles while the shared style objects still exist. Without this, the default could point at
    // a base style freed when its last shared pointer goes.
    ~StyleGrid() override
    {
        for (auto* child : getChildren())
            child->setLookAndFeel (nullptr);

        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    // The dark fill under every child.
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff030303)); }

    // Stacks the children in bands down the 960-wide panel. Tabs take 0–30. Three rows of sliders
    // (16 × 60) take 32–332. Four rows of labels (10 × 96) take 334–438. Two rows of boxes (8 ×
    // 120) take 440–492. Two rows of buttons (16 × 60) take 496–556. The toggles take x 0–480 at
    // 558–588, beside the mod tabs at x 480–960. The scroll bar sits at 593–605.
    void resized() override
    {
        tabs.setBounds (0, 0, 960, 30);
        scrollbar.setBounds (0, 593, 960, 12);

        // Item i goes to column i % columns and row i / columns, shrunk by 2 px to leave a gap.
        // Slider 17, for example, lands at (60, 132) with size 58 × 98.
        auto place = [] (auto& components, int top, int columns, int width, int height)
        {
            for (size_t i = 0; i < components.size(); ++i)
                components[i]->setBounds (static_cast<int> (i % static_cast<size_t> (columns)) * width,
                                          top + static_cast<int> (i / static_cast<size_t> (columns)) * height,
                                          width - 2, height - 2);
        };

        place (sliders, 32, 16, 60, 100);
        place (labels, 334, 10, 96, 26);
        place (boxes, 440, 8, 120, 26);
        place (buttons, 496, 16, 60, 30);
        place (toggles, 558, 4, 120, 30);
        modTabs.setBounds (480, 560, 480, 28);
    }

private:
    // Declared before every child, so the styles outlive all components that use them.
    juce::SharedResourcePointer<OrvCLAF_Base> base;
    juce::SharedResourcePointer<OrvCLAF_MSlider> msl;
    juce::SharedResourcePointer<OrvCLAF_OctSlider> oct;
    juce::SharedResourcePointer<OrvCLAF_GridSlider> grid;
    juce::SharedResourcePointer<OrvCLAF_NumbBoxSlider> numbBoxSlider;
    juce::SharedResourcePointer<OrvCLAF_NumbBoxSliderNoLabel> noLabel;
    juce::SharedResourcePointer<OrvCLAF_NumbBox> numbBox;
    juce::SharedResourcePointer<OrvCLAF_ModKnob> knob;
    juce::SharedResourcePointer<OrvCLAF_MinRngSlider> minRng;
    juce::SharedResourcePointer<OrvCLAF_SectionLabel> section;
    juce::SharedResourcePointer<OrvCLAF_LogoLabel> logo;
    juce::SharedResourcePointer<OrvCLAF_StepPosLabel> stepPos;
    juce::SharedResourcePointer<OrvCLAF_SecLabel4> secLabel4;
    juce::SharedResourcePointer<OrvCLAF_ValDispLabel> valDisp;
    juce::SharedResourcePointer<OrvCLAF_NumbLabel> numbLabel;
    juce::SharedResourcePointer<OrvCLAF_TargetParamLabel> target;
    juce::SharedResourcePointer<OrvCLAF_TpDispLabel> tpDisp;
    juce::SharedResourcePointer<OrvCLAF_TooltipLabel> tooltip;
    juce::SharedResourcePointer<OrvCLAF_InfoSvgLabel> info;
    juce::SharedResourcePointer<OrvCLAF_FlatMenu> flatMenu;
    juce::SharedResourcePointer<OrvCLAF_BcStepSnapMenu> snapMenu;
    juce::SharedResourcePointer<OrvCLAF_TabbedComp> tabStyle;
    juce::SharedResourcePointer<OrvCLAF_ViewPort> viewPort;
    juce::SharedResourcePointer<OrvCLAF_SeqDirButton> seqDir;
    juce::SharedResourcePointer<OrvCLAF_SeqDirButton2> seqDir2;
    juce::SharedResourcePointer<OrvCLAF_PresetButton> preset;
    juce::SharedResourcePointer<OrvCLAF_MidiMapButton> midiMap;
    juce::SharedResourcePointer<OrvCLAF_RcButton> rc;
    juce::SharedResourcePointer<OrvCLAF_PageButton> page;
    juce::SharedResourcePointer<OrvCLAF_StepOnOffButton> stepOnOff;
    juce::SharedResourcePointer<OrvCLAF_StepTieButton> stepTie;
    juce::SharedResourcePointer<OrvCLAF_StepLockButton> stepLock;
    juce::SharedResourcePointer<OrvCLAF_LockButton> lock;
    juce::SharedResourcePointer<OrvCLAF_PowerButton> power;
    juce::SharedResourcePointer<OrvCLAF_CustomScaleButton> customScale;
    juce::SharedResourcePointer<OrvCLAF_FlatButton> flat;
    juce::SharedResourcePointer<OrvCLAF_RecButton> rec;
    juce::SharedResourcePointer<OrvCLAF_TickButton> tick;
    juce::SharedResourcePointer<OrvMod2_CLAF_TabbedComp> modTabStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_FlatMenu> modMenu;
    juce::SharedResourcePointer<OrvMod2_CLAF_NumbBoxSlider> modNumbBox;
    juce::SharedResourcePointer<OrvMod2_CLAF_NumbBoxSlider2> modNumbBox2;
    juce::SharedResourcePointer<OrvMod2_CLAF_SmthSlider> modSmooth;
    juce::SharedResourcePointer<OrvMod2_CLAF_ProbLFO_ProbSlider> modProb;
    juce::SharedResourcePointer<OrvMod2_CLAF_WaveSlider> modWave;
    juce::SharedResourcePointer<OrvMod2_CLAF_LfoButton> modLfo;
    juce::SharedResourcePointer<OrvMod2_CLAF_SLfoButton> modSLfo;
    juce::SharedResourcePointer<OrvMod2_CLAF_FlatButton> modFlat;
    juce::SharedResourcePointer<OrvMod2_CLAF_PowerButton> modPower;
    juce::SharedResourcePointer<OrvMod2_CLAF_MenuButton> modMenuButton;
    juce::SharedResourcePointer<OrvMod2_CLAF_FlatPushButton> modPush;
    juce::SharedResourcePointer<OrvMod2_CLAF_PresetButton> modPreset;
    juce::SharedResourcePointer<OrvMod2_CLAF_StepOnOffButton> modStepOnOff;
    juce::SharedResourcePointer<OrvMod2_CLAF_StepLockButton> modStepLock;
    juce::SharedResourcePointer<OrvMod2_CLAF_StepRateModeButton> modRateMode;
    juce::SharedResourcePointer<OrvMod2_CLAF_ParamLabel> modParam;
    juce::SharedResourcePointer<OrvMod2_CLAF_DescriptLabel> modDescript;
    juce::SharedResourcePointer<OrvMod2_CLAF_SectionLabel> modSection;
    juce::SharedResourcePointer<OrvMod2_CLAF_UnitLabel> modUnit;
    juce::SharedResourcePointer<OrvMod2_CLAF_WaveformLabel> modWaveform;

    // The grid owns its children. These members are destroyed before the style members declared
    // above them.
    std::vector<std::unique_ptr<juce::Slider>> sliders;
    std::vector<std::unique_ptr<juce::Label>> labels;
    std::vector<std::unique_ptr<juce::ComboBox>> boxes;
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    std::vector<std::unique_ptr<juce::ToggleButton>> toggles;
    juce::TabbedButtonBar tabs { juce::TabbedButtonBar::TabsAtTop };
    juce::TabbedButtonBar modTabs { juce::TabbedButtonBar::TabsAtTop };
    juce::ScrollBar scrollbar { false };
};

void paintStyleGrid (benchmark::State& state)
{
    // The argument is in tenths: 10 gives 1.0 and 20 gives 2.0.
    const auto scale = static_cast<float> (state.range (0)) / 10.0f;
    StyleGrid grid;
    // At 1.0 the image is 960 × 605, at 2.0 it is 1920 × 1210, and it starts cleared to
    // transparent.
    juce::Image image (juce::Image::ARGB, static_cast<int> (960 * scale), static_cast<int> (605 * scale), true,
                       juce::SoftwareImageType());

    for (auto _ : state)
    {
        // A fresh context each pass, so the scale transform below is applied once and does not
        // build up across iterations.
        juce::Graphics g (image);
        // Draws the 960 × 605 layout enlarged to fill the scaled image, as the editor does at
        // larger sizes.
        g.addTransform (juce::AffineTransform::scale (scale));
        grid.paintEntireComponent (g, false);
        // Reading a pixel inside the image at both scales keeps the paint from being treated as
        // unused.
        benchmark::DoNotOptimize (image.getPixelAt (480, 300));
    }

    // kIsRate divides the iteration count by the elapsed time, giving painted frames per second.
    state.counters["frames_per_second"] =
        benchmark::Counter (static_cast<double> (state.iterations()), benchmark::Counter::kIsRate);
}
} // namespace

// Argument: the editor scale in tenths.
BENCHMARK (paintStyleGrid)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);

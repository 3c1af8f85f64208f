#include "lookandfeel/OrvCLAF_BarSliders.h"
#include "lookandfeel/OrvCLAF_InfoSvgLabel.h"
#include "lookandfeel/OrvCLAF_MenuStyles.h"
#include "lookandfeel/OrvCLAF_ModKnob.h"
#include "lookandfeel/OrvCLAF_NumbLabel.h"
#include "lookandfeel/OrvCLAF_NumberBoxes.h"
#include "lookandfeel/OrvCLAF_TabbedComp.h"
#include "lookandfeel/OrvCLAF_TargetParamLabel.h"
#include "lookandfeel/OrvCLAF_TextLabels.h"
#include "lookandfeel/OrvCLAF_ViewPort.h"

#include <benchmark/benchmark.h>

namespace
{
// A 960 by 605 panel tiled with every slider, label and menu style of the editor, with buttons in the base
// style (their own styles come with the pages), painted as the editor paints its window.
class StyleGrid : public juce::Component
{
public:
    StyleGrid()
    {
        OrvCLAF_Base::installAsDefault (*base);

        const std::vector<std::pair<juce::LookAndFeel*, juce::Slider::SliderStyle>> sliderStyles {
            { &msl.get(), juce::Slider::LinearBarVertical },   { &oct.get(), juce::Slider::LinearBarVertical },
            { &grid.get(), juce::Slider::LinearBarVertical },  { &numbBoxSlider.get(), juce::Slider::RotaryHorizontalVerticalDrag },
            { &noLabel.get(), juce::Slider::RotaryHorizontalVerticalDrag }, { &numbBox.get(), juce::Slider::RotaryHorizontalVerticalDrag },
            { &knob.get(), juce::Slider::RotaryHorizontalVerticalDrag },    { &minRng.get(), juce::Slider::RotaryHorizontalVerticalDrag },
        };
        const std::vector<juce::LookAndFeel*> labelStyles { &section.get(), &logo.get(),  &stepPos.get(), &secLabel4.get(),
                                                            &valDisp.get(), &numbLabel.get(), &target.get(), &tpDisp.get(),
                                                            &tooltip.get(), &info.get() };
        const char* const names[] = { "Pitch", "Oct", "Grid", "Swing", "RecLeng", "Div", "Depth", "Min " };

        for (int i = 0; i < 48; ++i)
        {
            const auto& [style, sliderStyle] = sliderStyles[static_cast<size_t> (i) % sliderStyles.size()];
            auto& slider = sliders.emplace_back (std::make_unique<juce::Slider> (sliderStyle, juce::Slider::NoTextBox));
            slider->setName (names[static_cast<size_t> (i) % sliderStyles.size()]);
            slider->setRange (0.0, 9.0, 0.0);
            slider->setValue (i % 9);
            slider->setColour (juce::Slider::trackColourId, juce::Colour (0xff2d90f5));
            slider->setLookAndFeel (style);
            addAndMakeVisible (*slider);
        }

        for (int i = 0; i < 40; ++i)
        {
            auto& label = labels.emplace_back (std::make_unique<juce::Label> ("", "Block " + juce::String (i + 1)));
            label->setLookAndFeel (labelStyles[static_cast<size_t> (i) % labelStyles.size()]);
            label->getProperties().set ("index", i % 6);
            addAndMakeVisible (*label);
        }

        for (int i = 0; i < 16; ++i)
        {
            auto& box = boxes.emplace_back (std::make_unique<juce::ComboBox>());
            box->addItemList ({ "Major", "Minor", "Dorian" }, 1);
            box->setSelectedId (1 + i % 3, juce::dontSendNotification);
            box->setLookAndFeel (i % 2 == 0 ? static_cast<juce::LookAndFeel*> (&flatMenu.get()) : &snapMenu.get());
            addAndMakeVisible (*box);
        }

        for (int i = 0; i < 16; ++i)
        {
            auto& button = buttons.emplace_back (std::make_unique<juce::TextButton> ("R"));
            button->setClickingTogglesState (true);
            button->setToggleState (i % 2 == 0, juce::dontSendNotification);
            addAndMakeVisible (*button);
        }

        tabs.setLookAndFeel (&tabStyle.get());
        tabs.addTab ("SEQ", juce::Colour (0xff1d1d1d), 0);
        tabs.addTab ("MOD", juce::Colour (0xff1d1d1d), 1);
        addAndMakeVisible (tabs);

        scrollbar.setLookAndFeel (&viewPort.get());
        scrollbar.setRangeLimits (0.0, 100.0);
        scrollbar.setCurrentRange (20.0, 30.0);
        addAndMakeVisible (scrollbar);

        setSize (960, 605);
    }

    ~StyleGrid() override
    {
        for (auto* child : getChildren())
            child->setLookAndFeel (nullptr);

        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff030303)); }

    void resized() override
    {
        tabs.setBounds (0, 0, 960, 30);
        scrollbar.setBounds (0, 593, 960, 12);

        auto place = [] (auto& components, int top, int columns, int width, int height) {
            for (size_t i = 0; i < components.size(); ++i)
                components[i]->setBounds (static_cast<int> (i % static_cast<size_t> (columns)) * width,
                                          top + static_cast<int> (i / static_cast<size_t> (columns)) * height,
                                          width - 2, height - 2);
        };

        place (sliders, 32, 16, 60, 100);
        place (labels, 334, 10, 96, 26);
        place (boxes, 440, 8, 120, 26);
        place (buttons, 500, 16, 60, 30);
    }

private:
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

    std::vector<std::unique_ptr<juce::Slider>> sliders;
    std::vector<std::unique_ptr<juce::Label>> labels;
    std::vector<std::unique_ptr<juce::ComboBox>> boxes;
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    juce::TabbedButtonBar tabs { juce::TabbedButtonBar::TabsAtTop };
    juce::ScrollBar scrollbar { false };
};

void paintStyleGrid (benchmark::State& state)
{
    const auto scale = static_cast<float> (state.range (0)) / 10.0f;
    StyleGrid grid;
    juce::Image image (juce::Image::ARGB, static_cast<int> (960 * scale), static_cast<int> (605 * scale), true,
                       juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        grid.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (480, 300));
    }

    state.counters["frames_per_second"] = benchmark::Counter (static_cast<double> (state.iterations()),
                                                              benchmark::Counter::kIsRate);
}
} // namespace

// Argument: the editor scale in tenths.
BENCHMARK (paintStyleGrid)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);

#include "support/EditorFixture.h"
#include "support/Screenshot.h"
#include "support/StyleCanvas.h"

namespace
{
using Bar = OrvEditorLayout::MenuBarButton;

// The editor as a host shows it, written to the build folder and probed where the frame's figures say.
class EditorScreenshot : public EditorFixture
{
protected:
    juce::Image shoot (const juce::String& name)
    {
        // Shot once the page shows its note names and the resize's timer has done its work.
        pumpMessagesUntil (
            [this]
            {
                return mainPanel().getSeqPage().getPitchNames().size() == 12u
                    && ! editor->isTimerRunning (Vuvedo2AudioProcessorEditor::resizedTimer);
            });
        return takeScreenshot (*editor, name);
    }

    juce::Rectangle<int> inEditor (juce::Component& c) { return boundsIn (*editor, c); }

    // Text drawn in the area: pixels of the given colour, which the background never has.
    void expectText (const juce::Image& image, juce::Component& c, juce::Colour colour, const char* what)
    {
        EXPECT_GT (countPixels (image, inEditor (c), colour, 60), 4) << what;
    }

    void probeFrame (const juce::Image& image)
    {
        const auto w = image.getWidth();
        const auto h = image.getHeight();

        EXPECT_PIXEL (image, w * 9 / 10, h - 9, juce::Colour (0xff030303)); // status bar, left of the corner resizer
        // The SEQ page's block view, in the gap left of block 1.
        const auto gap = editor->getLocalPoint (&mainPanel().getSeqPage().getBlockPanel(), juce::Point<int> (0, 100));
        EXPECT_PIXEL (image, gap.x, gap.y, juce::Colour (0xff1d1d1d));
        EXPECT_PIXEL (image, w - 2, 2, juce::Colour (0xff030303)); // the strip beside logo 2

        const auto icon = editor->getInfoIcon().getBounds();
        EXPECT_GT (countPixels (image, icon, juce::Colour (0xff030303), 10), 0);
        EXPECT_LT (countPixels (image, icon, juce::Colour (0xff030303), 10), icon.getWidth() * icon.getHeight())
            << "the info icon is drawn";

        expectText (image, mainPanel().getLogo (0), juce::Colour (0xff585858), "ORV-KEL2 logo");
        expectText (image, mainPanel().getLogo (1), juce::Colour (0xff585858), "ORV-Darurer logo");
        expectText (image, barButton (Bar::presetButton), juce::Colour (0xffa9a9a9), "Preset text");
        expectText (image, mainPanel().getWheelSwitch(), juce::Colour (0xff858585), "switch text");

        // Each menu-bar button has its frame, lighter than the bar behind it.
        for (auto which : { Bar::menuButton, Bar::presetButton, Bar::saveButton, Bar::undoButton, Bar::midiThruButton })
        {
            const auto area = inEditor (barButton (which));
            const auto left = image.getPixelAt (area.getX(), area.getCentreY());
            EXPECT_GT (left.getBrightness(), juce::Colour (0xff030303).getBrightness() + 0.05f)
                << "frame of button " << (int) which << " at " << area.toString();
        }

        // The front tab "SEQ" is lighter than the tab behind it.
        auto& tabBar = mainPanel().getTabs().getTabbedButtonBar();
        const auto seqTab = editor->getLocalArea (&tabBar, tabBar.getTabButton (0)->getBounds());
        const auto modTab = editor->getLocalArea (&tabBar, tabBar.getTabButton (1)->getBounds());
        EXPECT_GT (countPixels (image, seqTab, juce::Colour (0xffdddddd), 40),
                   countPixels (image, modTab, juce::Colour (0xffdddddd), 40));
    }
};

TEST_F (EditorScreenshot, NormalModeAtOneHundredPercent)
{
    const auto image = shoot ("editor-100.png");
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 960, 605));
    probeFrame (image);

    // Every text is set in the embedded Exo 2, not in a system fallback.
    const auto typeface =
        juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (OrvCLAF_Base::weightFont ("SemiBold", 12.0f));
    EXPECT_EQ (typeface->getName(), "Exo 2");
}

TEST_F (EditorScreenshot, WideModeAtOneHundredPercent)
{
    editor->menuItemSelected (OrvMainMenuHandler::wideModeId);
    const auto image = shoot ("editor-wide-100.png");
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 1440, 605));
    probeFrame (image);
    EXPECT_EQ (mainPanel().getLogo (0).getX(), (int) (1440.0f * 0.09f));
}

TEST_F (EditorScreenshot, ModPageAtOneHundredPercent)
{
    mainPanel().getTabs().setCurrentTabIndex (1);
    auto& page = mainPanel().getModPage();
    auto image = shoot ("editor-mod-100.png");
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 960, 605));

    // The matrix strip on the right, its row frames and captions, and a label per visible slot.
    const auto strip = inEditor (page.getMatrixPanel());
    EXPECT_PIXEL (image, strip.getX() + 3, strip.getBottom() - 3, juce::Colour (0xff303030));
    expectText (image, page.getMatrixPanel().getRowPanel().getRow (0), juce::Colour (0xff909090), "Source caption");

    for (int slot = 0; slot < 2; ++slot)
    {
        auto& label = page.getSlotPanel (slot).getSlotLabel();
        expectText (image, label, label.findColour (juce::Label::textColourId), "slot label plate");
    }

    page.getSlotTabs().setCurrentTabIndex (1);
    image = shoot ("editor-mod34-100.png");

    for (int slot = 2; slot < 4; ++slot)
    {
        auto& label = page.getSlotPanel (slot).getSlotLabel();
        expectText (image, label, label.findColour (juce::Label::textColourId), "slot label plate");
    }
}
}

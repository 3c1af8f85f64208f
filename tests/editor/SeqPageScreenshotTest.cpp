/*
 * Screenshot tests of the SEQ page. The fixture waits until the editor has settled, writes a PNG
 * under the given name, and counts pixels near given colours inside child components' bounds
 * mapped into the editor. The tests check the image size in normal and wide mode and which page
 * strips and panels are visible in each.
 */
#include "pages/sequencer/VuvEDO2_SeqPanelMain.h"
#include "support/EditorFixture.h"
#include "support/Screenshot.h"
#include "support/StyleCanvas.h"

namespace
{
// The "SEQ" page of a fresh instance as the editor shows it, written to the build folder and probed.
class SeqPageScreenshot : public EditorFixture
{
protected:
    VuvEDO2_SeqPanelMain& page() { return mainPanel().getSeqPage(); }

    juce::Image shoot (const juce::String& name)
    {
        // Pumps messages past recorderRestoreDelayMs plus 200 ms, so the delayed restore has run
        // before the shot is taken.
        EXPECT_TRUE (pumpMessagesPastDelay (VuvEDO2_SeqCtrlPanel::recorderRestoreDelayMs + 200));
        return takeScreenshot (*editor, name);
    }

    juce::Rectangle<int> inEditor (juce::Component& c) { return boundsIn (*editor, c); }

    void probeColumn (const juce::Image& image)
    {
        auto& settings = page().getColumn().getSettings();
        // Each probe needs more matching pixels than the given count inside one part of the
        // settings column.
        EXPECT_GT (countPixels (image, inEditor (settings.getTitle()), juce::Colour (0xffbbbbbb), 60), 4) << "SETTING";
        EXPECT_GT (countPixels (image, inEditor (settings), juce::Colour (0xff595959), 8), 100) << "frames";
        EXPECT_GT (countPixels (image, inEditor (settings.getMidiMapButton()), juce::Colour (0xffa9a9a9), 60), 4);
        EXPECT_GT (
            countPixels (image, inEditor (settings.getTransposer().getKeyboard()), juce::Colour (0xffe4dd43), 20), 10)
            << "the lit transposer key";
    }
};
} // namespace

TEST_F (SeqPageScreenshot, NormalModeAtOneHundredPercent)
{
    const auto image = shoot ("seq-page-100.png");
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 960, 605));
    probeColumn (image);
    EXPECT_TRUE (page().getPageStrip (0).isVisible());
    EXPECT_TRUE (page().getPageStrip (1).isVisible());
}

TEST_F (SeqPageScreenshot, WideModeAtOneHundredPercent)
{
    // Wide mode widens the shot from 960 to 1440 pixels, hides the first page strip and makes the
    // block panel as wide as the viewport.
    editor->menuItemSelected (OrvMainMenuHandler::wideModeId);
    const auto image = shoot ("seq-page-wide-100.png");
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 1440, 605));
    probeColumn (image);
    EXPECT_FALSE (page().getPageStrip (0).isVisible());
    EXPECT_EQ (page().getBlockPanel().getWidth(), page().getViewport().getWidth());
}

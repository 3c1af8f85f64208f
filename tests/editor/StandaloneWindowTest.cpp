#include "lookandfeel/TitleBarButtonLayout.h"
#include "support/MessagePump.h"
#include "support/Screenshot.h"
#include "support/StyleCanvas.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <gtest/gtest.h>

TEST (StandaloneWindow, TitleBarButtonsStandSideBySideAfterWhatTheWindowKeeps)
{
    struct Case
    {
        int x, y, h, keptRight, position;
        juce::Rectangle<int> expected;
    };

    const Case cases[] {
        { 10, 0, 20, 0, 0, { 10, 0, 24, 20 } }, // a window of the product's own: close alone at the left end
        { 4, 4, 30, 68, 0, { 68, 4, 31, 26 } }, // the Standalone window: close after "Options"
        { 4, 4, 30, 68, 1, { 99, 4, 31, 26 } }, // and minimise after close
        { 80, 0, 25, 68, 1, { 110, 0, 30, 25 } }, // a title bar starting past the kept part starts its own
    };

    for (const auto& c : cases)
        EXPECT_EQ (titleBarButtonBounds (c.x, c.y, c.h, c.keptRight, c.position), c.expected)
            << c.x << " " << c.y << " " << c.h << " " << c.keptRight << " " << c.position;
}

// The toolkit's Standalone window as the app opens it, with the editor inside, shot under Xvfb.
TEST (StandaloneWindow, OptionsCloseAndMinimiseAreEachWholeAndVisible)
{
    juce::StandaloneFilterWindow window ("ORV-KEL2", juce::Colours::black, nullptr, false);
    window.setVisible (true);
    pumpMessages (100);

    juce::Component* options = nullptr;
    for (auto* child : window.getChildren())
        if (child->getName() == "Options")
            options = child;

    ASSERT_NE (options, nullptr);
    ASSERT_NE (window.getCloseButton(), nullptr);
    ASSERT_NE (window.getMinimiseButton(), nullptr);

    const juce::Rectangle<int> buttons[] { options->getBounds(), window.getCloseButton()->getBounds(),
                                           window.getMinimiseButton()->getBounds() };
    const auto titleBar = window.getLocalBounds().withHeight (window.getTitleBarHeight() + 8);

    for (size_t i = 0; i < std::size (buttons); ++i)
    {
        EXPECT_FALSE (buttons[i].isEmpty()) << i;
        EXPECT_TRUE (titleBar.contains (buttons[i])) << i << " " << buttons[i].toString();
        for (size_t j = i + 1; j < std::size (buttons); ++j)
            EXPECT_FALSE (buttons[i].intersects (buttons[j])) << buttons[i].toString() << " " << buttons[j].toString();
    }

    // Side by side from the left end: Options, close, minimise.
    EXPECT_LT (buttons[0].getRight(), buttons[1].getX() + 1);
    EXPECT_EQ (buttons[1].getRight(), buttons[2].getX());
    EXPECT_LT (buttons[2].getRight(), window.getWidth() / 2);

    const auto image = takeScreenshot (window, "standalone-window.png");

    // Each shows itself whole: the close disc's and minimise's colours fill their own bounds, and the
    // Options label's text stands in its button.
    const auto closeDisc = juce::Colour (0xffd83473);
    EXPECT_GT (countPixels (image, buttons[1], closeDisc, 30), buttons[1].getHeight() * 4);
    EXPECT_EQ (countPixels (image, buttons[2], closeDisc, 30), 0);
    EXPECT_EQ (countPixels (image, buttons[0], closeDisc, 30), 0);

    const auto label = options->findColour (juce::TextButton::textColourOffId);
    EXPECT_GT (countPixels (image, buttons[0].reduced (2), label, 60), 20);
}

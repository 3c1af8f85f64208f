/*
 * Checks how the editor reads two properties of a "uistate" tree: which main tab is shown, and
 * whether the mouse wheel drives sliders. Each case stores a value of a different type, or nothing
 * at all, and compares the reading with the expected one.
 */
#include "editor/OrvEditorUiState.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
TEST (EditorUiState, OnlyMainTabOneShowsTheModulationPage)
{
    struct Case
    {
        juce::var stored; // void: absent
        int shown;
    };

    // Only a value equal to 1 shows tab 1: the int 1, the double 1.0 and the string "1" do. The
    // values 2, -1, 1.5, a non-numeric string, NaN and an absent property all fall back to tab 0.
    const Case cases[] = {
        { {}, 0 }, { 0, 0 },   { 1, 1 },     { 1.0, 1 }, { 2, 0 },
        { -1, 0 }, { 1.5, 0 }, { "abc", 0 }, { "1", 1 }, { std::numeric_limits<double>::quiet_NaN(), 0 }
    };

    for (const auto& c : cases)
    {
        juce::ValueTree uiState ("uistate");

        if (! c.stored.isVoid())
            uiState.setProperty ("maintab", c.stored, nullptr);

        EXPECT_EQ (OrvEditorUiState::shownMainTab (uiState), c.shown) << c.stored.toString();
    }
}

TEST (EditorUiState, MouseWheelSwitchIsOnAboveZero)
{
    for (const auto& [stored, on] : { std::pair { juce::var (1.0), true }, std::pair { juce::var (0.0), false },
                                      std::pair { juce::var (-1.0), false }, std::pair { juce::var ("x"), false },
                                      std::pair { juce::var (std::numeric_limits<double>::quiet_NaN()), false } })
    {
        juce::ValueTree uiState ("uistate");
        uiState.setProperty ("mwtoslider", stored, nullptr);
        EXPECT_EQ (OrvEditorUiState::mouseWheelToSlider (uiState), on) << stored.toString();
    }

    // A tree that lacks the property reads as off.
    EXPECT_FALSE (OrvEditorUiState::mouseWheelToSlider (juce::ValueTree ("uistate")));
}
}

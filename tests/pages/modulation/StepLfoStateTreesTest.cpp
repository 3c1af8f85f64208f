/*
 * Unit tests for the OrvStepLfoTrees helpers that read stored property values as waves, rate
 * items, numbers and speeds, and that build, write and read back documents. Each reader clamps,
 * falls back or returns nullopt on a value that is out of range, not a number or not finite, and
 * the document reader accepts only certain root types.
 */
#include "pages/modulation/OrvStepLfo_StateTrees.h"

#include "support/UniqueTempFolder.h"

#include <gtest/gtest.h>

#include <limits>

namespace T = OrvStepLfoTrees;

// Waves are clamped to 0 to 12. "13" and a huge number read as 12, and a negative number as 0.
// Text that is not a number, an empty string, "nan" and a void var all read as 0. "6.9" is cut to
// 6, and a numeric var of 4.0 reads as 4.
TEST (StepLfoStateTrees, WaveTextsBecomeWavesZeroToTwelve)
{
    const std::vector<std::pair<juce::var, int>> cases {
        { "7", 7 }, { "12", 12 }, { "13", 12 }, { "999999999999", 12 }, { "-3", 0 }, { "abc", 0 },
        { "", 0 },  { "6.9", 6 }, { "nan", 0 }, { juce::var(), 0 },     { 4.0, 4 },
    };
    for (const auto& [text, wave] : cases)
        EXPECT_EQ (T::waveFrom (text), wave) << text.toString();
}

// Only whole numbers from 1 to 26 are kept. Everything else, including 0, 27, 3.5, text and a void
// var, reads as item 1, the Slave entry.
TEST (StepLfoStateTrees, RateItemsOutsideTheMenuReadAsSlave)
{
    const std::vector<std::pair<juce::var, int>> cases {
        { "14", 14 }, { "26", 26 }, { "1", 1 }, { "0", 1 },         { "27", 1 },
        { "-5", 1 },  { "3.5", 1 }, { "x", 1 }, { juce::var(), 1 },
    };
    for (const auto& [text, item] : cases)
        EXPECT_EQ (T::rateItemFrom (text), item) << text.toString();
}

// A missing value gives the fallback, but any value that is present and not a finite number gives
// nullopt, so the caller skips it. Overflowing text such as "1e999" counts as not finite.
TEST (StepLfoStateTrees, NumbersThatAreNotFiniteAreSkipped)
{
    EXPECT_EQ (T::numberFrom (juce::var(), 0.5), std::optional<double> (0.5));
    EXPECT_EQ (T::numberFrom ("0.25", 0.5), std::optional<double> (0.25));
    EXPECT_EQ (T::numberFrom (std::numeric_limits<double>::infinity(), 0.5), std::nullopt);
    for (auto text : { "inf", "nan", "1e999", "-1e999", "abc", "" })
        EXPECT_EQ (T::numberFrom (text, 0.5), std::nullopt) << text;
}

// A missing value reads as 9. Whole numbers from 0 to 24 are kept, and anything else gives
// nullopt, so the current speed stays.
TEST (StepLfoStateTrees, SpeedOutsideTheMenuKeepsTheCurrentOne)
{
    EXPECT_EQ (T::speedFrom (juce::var()), std::optional<int> (9)) << "missing reads as the table's default";
    EXPECT_EQ (T::speedFrom ("24"), std::optional<int> (24));
    EXPECT_EQ (T::speedFrom ("0"), std::optional<int> (0));
    for (auto text : { "25", "-1", "2.5", "abc" })
        EXPECT_EQ (T::speedFrom (text), std::nullopt) << text;
}

TEST (StepLfoStateTrees, DocumentsHoldCopiesOfThePartsInOrder)
{
    std::array<juce::ValueTree, 5> parts { juce::ValueTree (T::stepWaveType), juce::ValueTree (T::lockType),
                                           juce::ValueTree (T::rateType), juce::ValueTree (T::onOffType),
                                           juce::ValueTree (T::controlType) };
    auto owner = juce::ValueTree ("owner");
    // The part is given a parent first, so the test can show that the document holds copies: the
    // part is still a child of owner afterwards.
    owner.appendChild (parts[4], nullptr);

    const auto doc = T::makeDocument (T::presetRoot, parts);
    ASSERT_EQ (doc.getNumChildren(), 5);
    EXPECT_EQ (doc.getChild (1).getType(), T::lockType);
    EXPECT_EQ (doc.getChild (4).getType(), T::controlType);
    EXPECT_EQ (parts[4].getParent(), owner) << "a part's own tree stays where it was";

    // Writing the document to text and reading it back must give an equivalent tree.
    const auto text = T::toText (doc);
    EXPECT_TRUE (text.startsWith ("<?xml")) << text;
    const auto back = T::readDocument (text);
    ASSERT_TRUE (back.has_value());
    EXPECT_TRUE (back->isEquivalentTo (doc));
}

TEST (StepLfoStateTrees, OnlyStepLfoRootsThroughTheSafeReader)
{
    // Roots named steplfo and wobnar3 are accepted. Any other root, text that is not XML, and a
    // document with a DOCTYPE all give nullopt.
    EXPECT_TRUE (T::readDocument (juce::String ("<steplfo><stepwave/></steplfo>")).has_value());
    EXPECT_TRUE (T::readDocument (juce::String ("<wobnar3/>")).has_value());
    EXPECT_FALSE (T::readDocument (juce::String ("<grx1><a/></grx1>")).has_value());
    EXPECT_FALSE (T::readDocument (juce::String ("plain text")).has_value());
    EXPECT_FALSE (T::readDocument (juce::String ("<!DOCTYPE a [<!ENTITY x \"y\">]><steplfo/>")).has_value());

    UniqueTempFolder folder ("slfo-trees");
    const auto file = folder.get().getChildFile ("a.orvwbnr3");
    // The file overload gives nullopt for a file that does not exist and reads the same roots as
    // the text overload.
    EXPECT_FALSE (T::readDocument (file).has_value()) << "missing file";
    file.replaceWithText ("<wobnar3 presetname=\"a\"/>");
    EXPECT_TRUE (T::readDocument (file).has_value());
}

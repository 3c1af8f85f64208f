/*
 * Tests how GrxData saves and loads its table as session text: JUCE MemoryBlock base64 of
 * little-endian floats, with the byte count and a dot in front. Loading fills liveTable and
 * stateCopy under the object's lock and sets ready, while saving encodes stateCopy. Loaded values
 * are limited to 0 to 1, and non-finite ones become zero. Text that does not hold exactly one
 * whole table is ignored, leaving the table, the saved text and ready untouched.
 */
#include "modulation/GrxData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// The tests expect tableSize floats to fill 4096 bytes, four bytes each.
constexpr int tableSize = GrxData::tableSize;

// The session text of a table, made with JUCE's own encoder independently of GrxData.
juce::String makeTableText (const std::vector<float>& values)
{
    juce::MemoryBlock block;

    {
        // The stream lives in its own scope so that it is destroyed, leaving the block sized to
        // the bytes written, before the block is encoded.
        juce::MemoryOutputStream out (block, false);

        for (auto v : values)
            out.writeFloat (v);
    }

    return block.toBase64Encoding();
}

std::vector<float> ramp()
{
    std::vector<float> values;

    for (int i = 0; i < tableSize; ++i)
        values.push_back ((float) i / (float) (tableSize - 1));

    return values;
}

std::vector<float> liveTableOf (GrxData& grx)
{
    // Tables are copied under the same lock GrxData uses for them.
    const juce::ScopedLock sl (grx.lock);
    return { grx.liveTable.begin(), grx.liveTable.end() };
}

std::vector<float> stateCopyOf (GrxData& grx)
{
    const juce::ScopedLock sl (grx.lock);
    return { grx.stateCopy.begin(), grx.stateCopy.end() };
}

std::vector<float> decode (const juce::String& text)
{
    juce::MemoryBlock block;
    block.fromBase64Encoding (text);
    juce::MemoryInputStream in (block, false);
    std::vector<float> values;

    while (! in.isExhausted())
        values.push_back (in.readFloat());

    return values;
}

void load (GrxData& grx, juce::String text) { grx.setGradixTableStateFromString (text); }
}

TEST (GrxTableState, SlotWithoutTableGivesEmptyText)
{
    GrxData grx;
    grx.createParamMap (0);
    // With no table loaded or set, saving gives an empty string and the slot is not ready.
    EXPECT_TRUE (grx.getGradixTabelStateAsString().isEmpty());
    EXPECT_FALSE (grx.ready);
}

TEST (GrxTableState, TableSurvivesSaveAndLoadIntoFreshModel)
{
    const auto values = ramp();
    const auto text = makeTableText (values);

    GrxData first;
    load (first, text);
    EXPECT_TRUE (first.ready);
    EXPECT_EQ (liveTableOf (first), values);
    EXPECT_EQ (stateCopyOf (first), values);

    const auto saved = first.getGradixTabelStateAsString();
    EXPECT_EQ (saved, text);
    // The 5 characters of "4096." plus 5462 characters for 4096 bytes at six bits each (32768 / 6,
    // rounded up) make 5467.
    EXPECT_EQ (saved.length(), 5467);
    EXPECT_TRUE (saved.startsWith ("4096."));

    GrxData second;
    load (second, saved);
    EXPECT_TRUE (second.ready);
    EXPECT_EQ (liveTableOf (second), values);
}

TEST (GrxTableState, TextHoldsLittleEndianFloats)
{
    std::vector<float> values (tableSize, 0.0f);
    values[0] = 1.0f; // 0x3f800000

    GrxData grx;
    load (grx, makeTableText (values));

    juce::MemoryBlock block;
    block.fromBase64Encoding (grx.getGradixTabelStateAsString());
    ASSERT_EQ (block.getSize(), (size_t) 4096);
    // A little-endian write of 0x3f800000 puts the low byte 0x00 first and 0x3f last.
    EXPECT_EQ ((juce::uint8) block[0], 0x00);
    EXPECT_EQ ((juce::uint8) block[1], 0x00);
    EXPECT_EQ ((juce::uint8) block[2], 0x80);
    EXPECT_EQ ((juce::uint8) block[3], 0x3f);
}

TEST (GrxTableState, ReadValuesAreLimitedAndNonFiniteBecomeZero)
{
    auto values = ramp();
    values[10] = 1.5f;
    values[11] = -0.25f;
    values[12] = std::numeric_limits<float>::quiet_NaN();
    values[13] = std::numeric_limits<float>::infinity();
    values[14] = -std::numeric_limits<float>::infinity();

    GrxData grx;
    load (grx, makeTableText (values));

    const auto live = liveTableOf (grx);
    ASSERT_EQ (live.size(), (size_t) tableSize);
    // 1.5 is cut to 1, -0.25 becomes 0, and NaN and both infinities become 0; neighbouring values
    // pass unchanged.
    EXPECT_EQ (live[10], 1.0f);
    EXPECT_EQ (live[11], 0.0f);
    EXPECT_EQ (live[12], 0.0f);
    EXPECT_EQ (live[13], 0.0f);
    EXPECT_EQ (live[14], 0.0f);
    EXPECT_EQ (live[15], values[15]);
    EXPECT_EQ (stateCopyOf (grx), live);
}

TEST (GrxTableState, NonFiniteStateValuesAreWrittenAsZero)
{
    GrxData grx;

    {
        const juce::ScopedLock sl (grx.lock);
        // Only stateCopy is filled, so the written text shows that saving reads stateCopy rather
        // than liveTable.
        grx.stateCopy.insertMultiple (0, 0.5f, tableSize);
        grx.stateCopy.set (3, std::numeric_limits<float>::quiet_NaN());
        grx.stateCopy.set (4, std::numeric_limits<float>::infinity());
    }

    const auto written = decode (grx.getGradixTabelStateAsString());
    ASSERT_EQ (written.size(), (size_t) tableSize);
    EXPECT_EQ (written[2], 0.5f);
    EXPECT_EQ (written[3], 0.0f);
    EXPECT_EQ (written[4], 0.0f);
}

TEST (GrxTableState, WellFormedGarbageGivesATableInRange)
{
    // '+' decodes to six set bits, so every float is 0xffffffff, a NaN.
    for (auto fill : { '+', 'z', 'A', '.' })
    {
        GrxData grx;
        // 5462 characters decode to exactly 4096 bytes whatever the fill, so each text loads, and
        // every value must still fall in 0 to 1.
        load (grx, "4096." + juce::String::repeatedString (juce::String::charToString (fill), 5462));
        ASSERT_TRUE (grx.ready) << fill;

        for (auto v : liveTableOf (grx))
            ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << fill;
    }
}

TEST (GrxTableState, TextsWithoutOneWholeTableChangeNothing)
{
    const auto good = makeTableText (ramp());
    const auto payload = good.fromFirstOccurrenceOf (".", false, false);

    std::vector<float> shortTable (tableSize - 1, 0.25f);
    std::vector<float> longTable (tableSize * 2, 0.25f);

    // These must all be refused: empty or truncated texts, wrong, signed, padded or oversized
    // counts, payloads one character short or long, characters outside the encoding, and tables
    // one float short or twice as long.
    const juce::String texts[] {
        {},
        "4096",
        ".",
        "4096.",
        "garbage",
        "-1." + payload,
        "2000000000." + payload,
        "99999999999999999999." + payload,
        "4095." + payload,
        " 4096." + payload,
        "4096" + payload,
        "4096." + payload.dropLastCharacters (1),
        "4096." + juce::String::repeatedString ("!", 5462) + payload.substring (0, 100),
        "4096." + payload + "A",
        "4096." + payload + "!",
        "4096." + payload.replaceSection (100, 1, ","),
        "4096." + payload.replaceSection (100, 1, "/"),
        "04096." + payload,
        "4096.0." + payload,
        makeTableText (shortTable),
        makeTableText (longTable),
    };

    for (auto& text : texts)
    {
        GrxData grx;
        grx.createParamMap (1);
        load (grx, good);
        // ready is cleared by hand so the test can tell whether the bad load sets it again.
        grx.ready = false; // the engine has taken the table

        load (grx, text);
        EXPECT_FALSE (grx.ready) << text.substring (0, 40);
        EXPECT_EQ (liveTableOf (grx), ramp()) << text.substring (0, 40);
        EXPECT_EQ (grx.getGradixTabelStateAsString(), good) << text.substring (0, 40);
    }
}

TEST (GrxTableState, HalfEverywhereEncodesToRepeatingGroups)
{
    // 0.5f is 00 00 00 3f in memory; three of them fill 16 characters of six bits each.
    GrxData grx;
    juce::Array<float> half;
    half.insertMultiple (0, 0.5f, tableSize);
    grx.setEnvValList (half);

    // 341 groups of 16 characters hold 1023 floats, and the last float takes the final six
    // characters, for 5462 in all.
    const auto expected = "4096." + juce::String::repeatedString ("....+....7C...vO", 341) + "....+.";
    EXPECT_EQ (grx.getGradixTabelStateAsString(), expected);

    // Whitespace between the characters is skipped.
    GrxData spaced;
    // A newline after the dot and mixed whitespace at character 2000 must still load the same
    // table.
    load (spaced, "4096.\n" + expected.substring (5, 2000) + " \t\r\n" + expected.substring (2000));
    EXPECT_TRUE (spaced.ready);
    EXPECT_EQ (liveTableOf (spaced), std::vector<float> (tableSize, 0.5f));
}

TEST (GrxTableState, PointTreeIsNamedForItsSlot)
{
    GrxData grx;
    // No point tree exists until createParamMap is called; each call gives an empty tree whose
    // type carries the slot number counted from 1.
    EXPECT_FALSE (grx.pointTree.isValid());

    for (int slot = 0; slot < 4; ++slot)
    {
        grx.createParamMap (slot);
        EXPECT_TRUE (grx.pointTree.hasType ("grx" + juce::String (slot + 1)));
        EXPECT_EQ (grx.pointTree.getNumChildren(), 0);
    }
}

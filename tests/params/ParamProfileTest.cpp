/*
 * Checks the parameter profile against a golden tab-separated table and against rules that must
 * hold for every row. readGoldenTable loads the table from the directory named by the
 * KEL2_GOLDEN_DIR macro. One test compares each row's id, name, range end, interval and default
 * with what the profile returns for the same index. The other tests check uniqueness and range
 * rules across all rows, fixed landmark rows at known indexes, and the empty row returned for an
 * index outside the table.
 */
#include "params/VuvEDO2_ParamProfile.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Every loop below runs up to this count, and the golden file must hold one header line plus
// exactly this many rows.
constexpr int numParams = VuvEDO2_ParamProfile::numParams;

juce::StringArray readGoldenTable()
{
    const auto file = juce::File (KEL2_GOLDEN_DIR).getChildFile ("param_table.tsv");
    juce::StringArray lines;
    file.readLines (lines);
    // Blank lines are removed so that a trailing newline cannot add a row to the count checked
    // against numParams + 1.
    lines.removeEmptyStrings();
    return lines;
}
}

TEST (ParamProfile, MatchesGoldenTableRowByRow)
{
    const VuvEDO2_ParamProfile profile;
    const auto lines = readGoldenTable();
    // ASSERT ends the test on a wrong count, because the loop below reads lines[i + 1] for every
    // index.
    ASSERT_EQ (lines.size(), numParams + 1);
    EXPECT_EQ (lines[0], "index\tid\tname\tend\tinterval\tdefault");

    for (int i = 0; i < numParams; ++i)
    {
        // The quote-character argument is empty, so quotes inside a name are not treated as
        // grouping characters.
        const auto cols = juce::StringArray::fromTokens (lines[i + 1], "\t", {});
        ASSERT_EQ (cols.size(), 6) << lines[i + 1];
        // The first column must equal the row's position, so a reordered or dropped row fails here
        // rather than shifting every later comparison.
        ASSERT_EQ (cols[0].getIntValue(), i);

        const auto range = profile.getValRange (i);
        const auto id = profile.getParamID (i);
        EXPECT_EQ (id, cols[1]) << "index " << i;
        EXPECT_EQ (profile.getParamName (i), cols[2]) << id;
        // Every range starts at 0, has a linear skew of 1 and no symmetric skew, so only end and
        // interval need table columns.
        EXPECT_EQ (range.start, 0.0f) << id;
        EXPECT_EQ (range.end, cols[3].getFloatValue()) << id;
        EXPECT_EQ (range.interval, cols[4].getFloatValue()) << id;
        EXPECT_EQ (range.skew, 1.0f) << id;
        EXPECT_FALSE (range.symmetricSkew) << id;
        EXPECT_EQ (profile.getDefVal (i), cols[5].getFloatValue()) << id;
    }
}

// Checks rules over all rows without the golden file. Ids must be unique and made only of
// lowercase letters, digits and underscores, and names must be unique. Each default must lie
// inside its range, and the rows must split into stepped and continuous ones.
TEST (ParamProfile, TableInvariantsHold)
{
    const VuvEDO2_ParamProfile profile;
    std::set<juce::String> ids, names;
    int steppedRows = 0, continuousRows = 0;

    for (int i = 0; i < numParams; ++i)
    {
        const auto id = profile.getParamID (i);
        const auto range = profile.getValRange (i);
        const auto def = profile.getDefVal (i);

        ids.insert (id);
        names.insert (profile.getParamName (i));
        EXPECT_TRUE (id.isNotEmpty() && id.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789_")) << id;
        EXPECT_TRUE (def >= range.start && def <= range.end) << id;

        // An interval of 1 marks a stepped row, whose default must be a whole number; any other
        // interval must be exactly 0.
        if (range.interval == 1.0f)
        {
            ++steppedRows;
            EXPECT_EQ (def, std::floor (def)) << id;
        }
        else
        {
            ++continuousRows;
            EXPECT_EQ (range.interval, 0.0f) << id;
            // Continuous rows end at 1.0, with one exception: global_swg ends at 2.0 (its default
            // is 1.0, as the landmark test shows).
            EXPECT_EQ (range.end, id == "global_swg" ? 2.0f : 1.0f) << id;
        }
    }

    EXPECT_EQ (ids.size(), (size_t) numParams);
    EXPECT_EQ (names.size(), (size_t) numParams);
    // 868 stepped plus 505 continuous rows make 1373, which is therefore numParams, the size the
    // state tests also use.
    EXPECT_EQ (steppedRows, 868);
    EXPECT_EQ (continuousRows, 505);
    EXPECT_TRUE (profile.nonAutomatableList.isEmpty());
}

TEST (ParamProfile, LandmarkRowsSitAtTheirIndexes)
{
    struct Case
    {
        int index;
        const char* id;
        const char* name;
        float end;
        float interval;
        float def;
    };
    // The cases are spread over the blocks, the bc steps, the four mod engines, the matrix and the
    // last row (1372). A row inserted or removed anywhere then moves at least one landmark.
    const Case cases[] {
        { 0, "blk1_seqdir", "Blk1 SeqDir", 3.0f, 1.0f, 0.0f },
        { 1, "blk1_seqdiv", "SEQ Blk1 Divide", 3.0f, 1.0f, 0.0f },
        { 78, "blk2_seqsize", "Blk2 Size", 7.0f, 1.0f, 3.0f },
        { 200, "blk3_gate_stp5", "Blk3 Step Gate5", 1.0f, 0.0f, 0.5f },
        { 607, "blk8_lock_stp8", "Blk8 Step Lock8", 1.0f, 1.0f, 0.0f },
        { 625, "global_swg", "Global Swing", 2.0f, 0.0f, 1.0f },
        { 643, "bc_stpblk12", "BC Step Blk12", 10.0f, 1.0f, 3.0f },
        { 695, "bc_stpblk64", "BC Step Blk64", 10.0f, 1.0f, 3.0f },
        { 759, "bc_stpsnap64", "BC Step Snap64", 8.0f, 1.0f, 0.0f },
        { 764, "mod1_activeeng", "Mod1 Active Engine", 4.0f, 1.0f, 0.0f },
        { 881, "mod1_slfo_m2_r1", "Mod1 SLFO Mode2 Rate1", 1.0f, 0.0f, 0.5f },
        { 906, "mod2_activeeng", "Mod2 Active Engine", 4.0f, 1.0f, 0.0f },
        { 1007, "mod2_slfo_m1_r1", "Mod2 SLFO Mode1 Rate1", 25.0f, 1.0f, 0.0f },
        { 1023, "mod2_slfo_m2_r1", "Mod2 SLFO Mode2 Rate1", 1.0f, 0.0f, 0.5f },
        { 1048, "mod3_activeeng", "Mod3 Active Engine", 4.0f, 1.0f, 0.0f },
        { 1190, "mod4_activeeng", "Mod4 Active Engine", 4.0f, 1.0f, 0.0f },
        { 1349, "modmx4_dep", "ModMatrix4 Depth", 1.0f, 0.0f, 0.5f },
        { 1372, "record_leng", "Record Leng", 128.0f, 1.0f, 0.0f },
    };

    const VuvEDO2_ParamProfile profile;
    for (const auto& c : cases)
    {
        EXPECT_EQ (profile.getParamID (c.index), c.id) << c.index;
        EXPECT_EQ (profile.getParamName (c.index), c.name) << c.index;
        EXPECT_EQ (profile.getValRange (c.index).end, c.end) << c.id;
        EXPECT_EQ (profile.getValRange (c.index).interval, c.interval) << c.id;
        EXPECT_EQ (profile.getDefVal (c.index), c.def) << c.id;
    }
}

TEST (ParamProfile, IndexOutsideTableGivesEmptyRow)
{
    const VuvEDO2_ParamProfile profile;
    // -1, one past the end and a far index all lie outside the table. Each gives an empty id and
    // name, default 0 and a range of 0 to 1.
    for (const int index : { -1, numParams, 100000 })
    {
        EXPECT_TRUE (profile.getParamID (index).isEmpty());
        EXPECT_TRUE (profile.getParamName (index).isEmpty());
        EXPECT_EQ (profile.getDefVal (index), 0.0f);
        EXPECT_EQ (profile.getValRange (index).start, 0.0f);
        EXPECT_EQ (profile.getValRange (index).end, 1.0f);
    }
}

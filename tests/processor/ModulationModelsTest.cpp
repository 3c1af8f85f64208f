/*
 * Tests the modulation data models by offering parameter changes by id to all of them: a global
 * model, four slots each holding an LFO, a probability LFO, a step LFO, a gradix and a
 * sample-and-hold model, and eight matrix rows. A model's isContain both recognises an id and
 * stores its value, so ModModels::route applies a change and counts the models that took it. The
 * tests check ownership against a golden parameter table, each model's id list, the refusal of
 * near-miss ids, value conversion and clamping, which change flags a change raises, and how a
 * matrix row decodes its target and depth into a destination.
 */
#include "modulation/GrxData.h"
#include "modulation/LfoData.h"
#include "modulation/ModGlobalData.h"
#include "modulation/ModMatrixData.h"
#include "modulation/ProbLfoData.h"
#include "modulation/SahData.h"
#include "modulation/StepLfoData.h"
#include "params/ParamLayout.h"
#include "support/ModSlotModels.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>

namespace
{
// Modulator rows run from firstModulator through the row before recordLength, both ends included.
constexpr int firstModRow = ParamLayout::firstModulator;
constexpr int lastModRow = ParamLayout::recordLength - 1;

// Every modulator and matrix model with its ids, built as the processor builds them.
struct ModModels : ModSlotModels
{
    // One model per matrix row; createParamMap gives each its row number, which fixes its modmx
    // ids.
    std::array<ModMatrixData, 8> matrix;

    ModModels()
    {
        for (int r = 0; r < 8; ++r)
            matrix[(size_t) r].createParamMap (r);
    }

    // Offers a change to every model and counts the models that took it.
    int route (const juce::String& id, float value)
    {
        // A count above one means two models share an id, and zero means none takes it. Whichever
        // model claims the id also stores the value, so a route call changes the models it is
        // given.
        int claims = global.isContain (id, value) ? 1 : 0;

        // Each of the four slots holds one model of each of the five kinds.
        for (size_t s = 0; s < 4; ++s)
            claims += (lfo[s].isContain (id, value) ? 1 : 0) + (plfo[s].isContain (id, value) ? 1 : 0)
                + (slfo[s].isContain (id, value) ? 1 : 0) + (grx[s].isContain (id, value) ? 1 : 0)
                + (sah[s].isContain (id, value) ? 1 : 0);

        for (auto& row : matrix)
            claims += row.isContain (id, value) ? 1 : 0;

        return claims;
    }
};

struct GoldenRow
{
    int index;
    juce::String id;
    float defVal;
};

// Reads param_table.tsv from the golden directory, drops empty lines and skips the first line, the
// header. Each remaining row gives the index from column 0, the id from column 1 and the default
// value from column 5.
std::vector<GoldenRow> readGoldenRows()
{
    juce::StringArray lines;
    juce::File (KEL2_GOLDEN_DIR).getChildFile ("param_table.tsv").readLines (lines);
    lines.removeEmptyStrings();

    std::vector<GoldenRow> rows;

    for (int i = 1; i < lines.size(); ++i)
    {
        const auto cols = juce::StringArray::fromTokens (lines[i], "\t", {});
        rows.push_back ({ cols[0].getIntValue(), cols[1], cols[5].getFloatValue() });
    }

    return rows;
}

// The step-LFO wave selector and step locks belong to the page; no engine model takes them.
bool isPageOnlyId (const juce::String& id)
{
    // Looks past the slot prefix: for mod2_slfo_lk16 it tests slfo_lk16.
    return id.fromFirstOccurrenceOf ("_", false, false).startsWith ("slfo_wave")
        || id.fromFirstOccurrenceOf ("_", false, false).startsWith ("slfo_lk");
}

void expectIdsStartWith (const juce::StringArray& ids, const juce::String& prefix, int expectedCount)
{
    EXPECT_EQ (ids.size(), expectedCount) << prefix;

    for (auto& id : ids)
        EXPECT_TRUE (id.startsWith (prefix)) << id;
}
}

TEST (ModulationModels, EachGoldenModulationIdIsTakenByExactlyOneModel)
{
    ModModels models;
    const auto rows = readGoldenRows();
    // The table must hold exactly 1373 rows before the per-row checks mean anything.
    ASSERT_EQ (rows.size(), (size_t) 1373);

    int claimed = 0;

    for (auto& row : rows)
    {
        // A row outside the modulator range must be refused by every model; inside it, exactly one
        // model takes it unless it is page-only.
        const auto inModRange = row.index >= firstModRow && row.index <= lastModRow;
        const auto expected = inModRange && ! isPageOnlyId (row.id) ? 1 : 0;
        // Each row is offered at its default value, so the claiming model ends up holding
        // defaults.
        const auto claims = models.route (row.id, row.defVal);
        EXPECT_EQ (claims, expected) << row.index << " " << row.id;
        claimed += claims;
    }

    // 608 rows less the 17 page-only step-LFO rows of each slot.
    EXPECT_EQ (claimed, 608 - 4 * 17);
}

// The counts agree with the golden test: 9 + 20 + 85 + 3 + 6 = 123 ids per slot, times four is
// 492, plus 8 global ids and 8 × 5 matrix ids makes 540, which is 608 − 68.
TEST (ModulationModels, IdListsBelongToTheirSlotOrRow)
{
    ModModels models;

    expectIdsStartWith (models.global.getParamIdList(), "mod", 8);
    EXPECT_EQ (models.global.getParamIdList()[0], "mod1_activeeng");
    EXPECT_EQ (models.global.getParamIdList()[7], "mod4_smth");

    for (size_t s = 0; s < 4; ++s)
    {
        const auto slot = "mod" + juce::String ((int) s + 1);
        expectIdsStartWith (models.lfo[s].getParamIdList(), slot + "_lfo_", 9);
        expectIdsStartWith (models.plfo[s].getParamIdList(), slot + "_plfo_", 20);
        expectIdsStartWith (models.slfo[s].getParamIdList(), slot + "_slfo_", 85);
        expectIdsStartWith (models.grx[s].getParamIdList(), slot + "_gradix_", 3);
        expectIdsStartWith (models.sah[s].getParamIdList(), slot + "_sah_", 6);
        EXPECT_EQ (models.slfo[s].slotIndex, (int) s);
    }

    for (size_t r = 0; r < 8; ++r)
    {
        const auto& ids = models.matrix[r].getParamIdList();
        const auto prefix = "modmx" + juce::String ((int) r + 1);
        juce::StringArray expected;
        // Matrix ids keep this order: source, target, depth, min, range.
        for (auto* name : { "_src", "_trg", "_dep", "_min", "_rng" })
            expected.add (prefix + name);
        EXPECT_EQ (ids, expected);
        EXPECT_EQ (models.matrix[r].row, (int) r);
    }
}

TEST (ModulationModels, ForeignIdsAreRefused)
{
    ModModels models;

    // Each id misses by one thing: a slot or row outside 1..4 or 1..8, a shortened or upper-case
    // name, a trailing space, a step past 16, a page-only step-LFO id, or a parameter that is no
    // modulator.
    for (auto* id : { "", "mod5_lfo_wave", "mod0_lfo_wave", "mod1_lfo_wav", "MOD1_LFO_WAVE", "mod1_lfo_wave ",
                      "modmx9_src", "modmx0_src", "mod1_slfo_wave", "mod2_slfo_lk16", "mod1_slfo_w17", "mod5_activeeng",
                      "blk1_seqdir", "record_leng" })
        EXPECT_EQ (models.route (id, 1.0f), 0) << id;

    // A refused id stores nothing, so the 1.0 offered leaves these values at 0.
    EXPECT_EQ (models.lfo[0].wave.load(), 0);
    EXPECT_EQ (models.slfo[0].wave[15].load(), 0);
}

TEST (ModulationModels, ValuesAreStoredTheModelsWay)
{
    // NaN and infinity stand for values that no parameter could hold.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        const char* id;
        float value;
        std::function<bool (ModModels&)> holds;
    };

    // Worked conversions: an index truncates (6.9 → 6) and clamps to its top (9 → 7). The LFO
    // offset maps 0..1 onto −1..1 (0.25 → −0.5). The step-LFO mode-2 rate maps 0..0.5 onto 0.1..1
    // and 0.5..1 onto 1..20 (0.25 → 0.55, 0.75 → 10.5). An active kind clamps to 4 and raises only
    // its own slot's kindChanged. Any smoothing value above zero switches smoothing on.
    const std::vector<Case> cases {
        { "mod2_lfo_wave", 6.9f, [] (ModModels& m) { return m.lfo[1].wave == 6; } },
        { "mod2_lfo_wave", 9.0f, [] (ModModels& m) { return m.lfo[1].wave == 7; } },
        { "mod2_lfo_wave", nan, [] (ModModels& m) { return m.lfo[1].wave == 0; } },
        { "mod1_lfo_offst", 1.0f, [] (ModModels& m) { return m.lfo[0].offset == 1.0f; } },
        { "mod1_lfo_offst", 0.25f, [] (ModModels& m) { return m.lfo[0].offset == -0.5f; } },
        { "mod1_lfo_ph", 0.3f, [] (ModModels& m) { return m.lfo[0].phaseOffset == 0.3f; } },
        { "mod1_lfo_phinv", 1.0f, [] (ModModels& m) { return m.lfo[0].invert.load(); } },
        { "mod4_lfo_squ", 1.0f, [] (ModModels& m) { return m.lfo[3].square && ! m.lfo[3].saturate; } },
        { "mod4_lfo_sat", 1.0f, [] (ModModels& m) { return m.lfo[3].saturate.load(); } },
        { "mod1_lfo_jit", 0.2f, [] (ModModels& m) { return m.lfo[0].jitter == 0.2f; } },

        { "mod3_plfo_wp8", 0.3f,
          [] (ModModels& m) { return m.plfo[2].waveWeights[7] == 0.3f && m.plfo[2].waveWeights[0] == 0.5f; } },
        { "mod1_plfo_sat", 1.0f, [] (ModModels& m) { return m.plfo[0].squareOn && ! m.plfo[0].saturateOn; } },
        { "mod1_plfo_squ", 1.0f, [] (ModModels& m) { return m.plfo[0].saturateOn.load(); } },
        { "mod1_plfo_raterngmin", 0.4f, [] (ModModels& m) { return m.plfo[0].rateRangeLow == 0.4f; } },
        { "mod1_plfo_phrngmax", 0.6f, [] (ModModels& m) { return m.plfo[0].phaseRangeHigh == 0.6f; } },
        { "mod1_plfo_ph", 0.7f, [] (ModModels& m) { return m.plfo[0].phaseOffset == 0.7f; } },

        { "mod1_slfo_spd", 9.9f, [] (ModModels& m) { return m.slfo[0].speed == 9; } },
        { "mod1_slfo_start", 14.0f, [] (ModModels& m) { return m.slfo[0].start == 14; } },
        { "mod1_slfo_size", 3.0f, [] (ModModels& m) { return m.slfo[0].size == 3; } },
        { "mod1_slfo_stepratemode", 1.0f, [] (ModModels& m) { return m.slfo[0].rateMode == 1; } },
        { "mod1_slfo_swg", 0.7f, [] (ModModels& m) { return m.slfo[0].swing == 0.7f; } },
        { "mod3_slfo_w16", 12.0f,
          [] (ModModels& m)
          { return m.slfo[2].wave[15] == 12 && m.slfo[0].wave[15] == 0 && m.slfo[2].wave[14] == 0; } },
        { "mod2_slfo_vl1", 0.4f, [] (ModModels& m) { return m.slfo[1].level[0] == 0.4f; } },
        { "mod1_slfo_m1_r5", 3.7f, [] (ModModels& m) { return m.slfo[0].mode1Rate[4] == 3; } },
        { "mod1_slfo_m2_r1", 1.0f, [] (ModModels& m) { return m.slfo[0].mode2Rate[0] == 20.0f; } },
        { "mod1_slfo_m2_r1", 0.0f,
          [] (ModModels& m) { return juce::approximatelyEqual (m.slfo[0].mode2Rate[0].load(), 0.1f); } },
        { "mod1_slfo_m2_r1", 0.75f, [] (ModModels& m) { return m.slfo[0].mode2Rate[0] == 10.5f; } },
        { "mod1_slfo_m2_r1", 0.25f,
          [] (ModModels& m) { return juce::approximatelyEqual (m.slfo[0].mode2Rate[0].load(), 0.55f); } },
        { "mod1_slfo_m2_r1", 0.5f, [] (ModModels& m) { return m.slfo[0].mode2Rate[0] == 1.0f; } },
        { "mod1_slfo_on9", 0.0f, [] (ModModels& m) { return m.slfo[0].on[8] == 0.0f && m.slfo[0].on[7] == 1.0f; } },

        { "mod2_gradix_frate", 0.8f, [] (ModModels& m) { return m.grx[1].freeRate == 0.8f; } },
        { "mod2_gradix_srate", 27.0f, [] (ModModels& m) { return m.grx[1].syncRate == 1.0f; } },
        { "mod2_gradix_sync", 1.0f, [] (ModModels& m) { return m.grx[1].sync.load(); } },

        { "mod4_sah_srcwave", 7.0f, [] (ModModels& m) { return m.sah[3].sourceWave == 7; } },
        { "mod4_sah_srcph", 0.1f, [] (ModModels& m) { return m.sah[3].sourcePhase == 0.1f; } },
        { "mod4_sah_dstsync", 1.0f, [] (ModModels& m) { return m.sah[3].sampleSync.load(); } },

        { "mod1_activeeng", 2.7f,
          [] (ModModels& m)
          { return m.global.activeKind[0] == 2 && m.global.kindChanged[0] && ! m.global.kindChanged[1]; } },
        { "mod3_smth", 0.01f, [] (ModModels& m) { return m.global.smoothOn[2].load(); } },
        { "mod3_smth", 0.0f, [] (ModModels& m) { return ! m.global.smoothOn[2]; } },

        { "modmx2_src", 3.9f, [] (ModModels& m) { return m.matrix[1].getRouting().source == 3; } },
        { "modmx2_src", 7.0f, [] (ModModels& m) { return m.matrix[1].getRouting().source == 4; } },
        { "modmx2_src", nan, [] (ModModels& m) { return m.matrix[1].getRouting().source == 0; } },
        { "modmx2_min", 0.2f, [] (ModModels& m) { return m.matrix[1].getMin() == 0.2f; } },

        // Values that no parameter could hold: an index stays within its range, a knob within 0..1,
        // and a value that is not a number takes the parameter's default.
        { "mod1_lfo_rate", nan, [] (ModModels& m) { return m.lfo[0].rate == 0.5f; } },
        { "mod1_lfo_rate", 3.0f, [] (ModModels& m) { return m.lfo[0].rate == 1.0f; } },
        { "mod1_lfo_offst", inf, [] (ModModels& m) { return m.lfo[0].offset == 0.0f; } },
        { "mod1_plfo_wp2", -inf, [] (ModModels& m) { return m.plfo[0].waveWeights[1] == 0.5f; } },
        { "mod1_plfo_phrngmax", -2.0f, [] (ModModels& m) { return m.plfo[0].phaseRangeHigh == 0.0f; } },
        { "mod1_slfo_start", 40.0f, [] (ModModels& m) { return m.slfo[0].start == 15; } },
        { "mod1_slfo_spd", -3.0f, [] (ModModels& m) { return m.slfo[0].speed == 0; } },
        { "mod1_slfo_w1", nan, [] (ModModels& m) { return m.slfo[0].wave[0] == 0; } },
        { "mod1_slfo_w1", 99.0f, [] (ModModels& m) { return m.slfo[0].wave[0] == 12; } },
        { "mod1_slfo_m1_r1", 1.0e9f, [] (ModModels& m) { return m.slfo[0].mode1Rate[0] == 25; } },
        { "mod1_slfo_m2_r1", nan, [] (ModModels& m) { return m.slfo[0].mode2Rate[0] == 1.0f; } },
        { "mod1_slfo_on1", nan, [] (ModModels& m) { return m.slfo[0].on[0] == 1.0f; } },
        { "mod1_gradix_srate", nan, [] (ModModels& m) { return m.grx[0].syncRate == 0.0f; } },
        { "mod1_gradix_srate", 40.0f, [] (ModModels& m) { return m.grx[0].syncRate == 1.0f; } },
        { "mod1_sah_srcph", nan, [] (ModModels& m) { return m.sah[0].sourcePhase == 0.0f; } },
        { "mod1_activeeng", 9.0f, [] (ModModels& m) { return m.global.activeKind[0] == 4; } },
        { "mod1_activeeng", nan, [] (ModModels& m) { return m.global.activeKind[0] == 0; } },
        { "modmx2_min", -1.0f, [] (ModModels& m) { return m.matrix[1].getMin() == 0.0f; } },
        { "modmx2_dep", nan, [] (ModModels& m) { return m.matrix[1].getRouting().depth == 0.0f; } },
        { "modmx2_rng", 0.6f, [] (ModModels& m) { return m.matrix[1].getRange() == 0.6f; } },
    };

    for (auto& c : cases)
    {
        // Each case gets a fresh set of models, so each predicate sees the defaults plus this one
        // change; for example, the untouched weight 0 is still 0.5.
        ModModels models;
        // Every case id must be claimed exactly once before its stored value is checked.
        EXPECT_EQ (models.route (c.id, c.value), 1) << c.id;
        EXPECT_TRUE (c.holds (models)) << c.id << " = " << c.value;
    }
}

TEST (ModulationModels, ChangesRaiseOnlyTheirFlags)
{
    // Each case says whether a change raises one named flag. The cases that expect no flag cover a
    // change to another field, another slot or another rate set.
    struct Case
    {
        const char* id;
        std::function<std::atomic<bool>&(ModModels&)> flag;
        bool raised;
    };

    const std::vector<Case> cases {
        { "mod1_lfo_rate", [] (ModModels& m) -> std::atomic<bool>& { return m.lfo[0].rateChanged; }, true },
        { "mod1_lfo_ratesync", [] (ModModels& m) -> std::atomic<bool>& { return m.lfo[0].rateChanged; }, true },
        { "mod1_lfo_wave", [] (ModModels& m) -> std::atomic<bool>& { return m.lfo[0].rateChanged; }, false },
        { "mod2_lfo_rate", [] (ModModels& m) -> std::atomic<bool>& { return m.lfo[0].rateChanged; }, false },
        { "mod1_plfo_wp3", [] (ModModels& m) -> std::atomic<bool>& { return m.plfo[0].weightsChanged; }, true },
        { "mod1_plfo_raterngonoff", [] (ModModels& m) -> std::atomic<bool>& { return m.plfo[0].rateRangeChanged; },
          true },
        { "mod1_plfo_phrngmin", [] (ModModels& m) -> std::atomic<bool>& { return m.plfo[0].phaseRangeChanged; }, true },
        { "mod1_plfo_sync", [] (ModModels& m) -> std::atomic<bool>& { return m.plfo[0].rateChanged; }, true },
        { "mod1_plfo_ph", [] (ModModels& m) -> std::atomic<bool>& { return m.plfo[0].rateChanged; }, false },
        { "mod1_slfo_spd", [] (ModModels& m) -> std::atomic<bool>& { return m.slfo[0].speedChanged; }, true },
        { "mod1_slfo_m1_r16", [] (ModModels& m) -> std::atomic<bool>& { return m.slfo[0].mode1RatesChanged; }, true },
        { "mod1_slfo_m2_r16", [] (ModModels& m) -> std::atomic<bool>& { return m.slfo[0].mode1RatesChanged; }, false },
        { "mod1_gradix_frate", [] (ModModels& m) -> std::atomic<bool>& { return m.grx[0].changed; }, true },
        { "mod1_gradix_sync", [] (ModModels& m) -> std::atomic<bool>& { return m.grx[0].changed; }, true },
        { "mod1_sah_srcrate", [] (ModModels& m) -> std::atomic<bool>& { return m.sah[0].sourceChanged; }, true },
        { "mod1_sah_dstrate", [] (ModModels& m) -> std::atomic<bool>& { return m.sah[0].sampleChanged; }, true },
        { "mod1_sah_dstrate", [] (ModModels& m) -> std::atomic<bool>& { return m.sah[0].sourceChanged; }, false },
        { "mod2_activeeng", [] (ModModels& m) -> std::atomic<bool>& { return m.global.kindChanged[1]; }, true },
        { "mod2_smth", [] (ModModels& m) -> std::atomic<bool>& { return m.global.kindChanged[1]; }, false },
    };

    for (auto& c : cases)
    {
        ModModels models;
        // The flag is cleared first, so the check sees only what this one change does, whatever
        // state the model was built with.
        c.flag (models).store (false);
        models.route (c.id, 1.0f);
        EXPECT_EQ (c.flag (models).load(), c.raised) << c.id;
    }
}

TEST (ModulationModels, MatrixTargetIsDecodedAsItArrives)
{
    struct Case
    {
        float target;
        int type, group, controller;
    };

    // Targets decode as follows. 0 is none, and 1..11 are the eleven types for all blocks (group
    // 8). 12..99 repeat those types per block in runs of eleven, so 99 is block 8 (group 7) with
    // type (99 − 12) mod 11 + 1 = 11. 100..103 are types 12..15. From 104 on the type is 16, with
    // controller target − 104, held at 127. Fractions truncate, and negatives and NaN are none.
    const Case cases[] {
        { 0.0f, 0, -1, -1 },     { 1.0f, 1, 8, -1 }, // all blocks, pitch
        { 8.0f, 8, 8, -1 }, // all blocks, none
        { 12.0f, 1, 0, -1 }, // block 1, pitch
        { 99.0f, 11, 7, -1 }, // block 8, step position
        { 100.0f, 12, -1, -1 },  { 101.0f, 13, -1, -1 },
        { 102.0f, 14, -1, -1 },  { 103.0f, 15, -1, -1 },
        { 104.0f, 16, -1, 0 },   { 231.0f, 16, -1, 127 },
        { 232.0f, 16, -1, 127 }, { -3.0f, 0, -1, -1 }, // a negative target is none, not controller 0
        { -0.5f, 0, -1, -1 },    { 11.9f, 11, 8, -1 }, // truncated: all blocks, step position
        { 500.0f, 16, -1, 127 }, { std::numeric_limits<float>::quiet_NaN(), 0, -1, -1 },
    };

    for (auto& c : cases)
    {
        ModMatrixData row;
        row.createParamMap (0);
        // The decoding happens in isContain as the target arrives, so getRouting already holds the
        // result straight after.
        ASSERT_TRUE (row.isContain ("modmx1_trg", c.target));
        const auto routing = row.getRouting();
        EXPECT_EQ (routing.targetType, c.type) << c.target;
        EXPECT_EQ (routing.blockGroup, c.group) << c.target;
        EXPECT_EQ (routing.controller, c.controller) << c.target;
    }
}

TEST (ModulationModels, MatrixDepthIsCurvedAndDecidesActivity)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // The curve maps 0..1 onto −1..1 with 0.5 at zero. It is odd about the middle and pulls values
    // towards zero: 0.75 gives 0.33, not 0.5.
    EXPECT_EQ (ModMatrixData::curveDepth (0.5f), 0.0f);
    EXPECT_NEAR (ModMatrixData::curveDepth (0.75f), 0.3299f, 1.0e-4f);
    EXPECT_NEAR (ModMatrixData::curveDepth (0.25f), -0.3299f, 1.0e-4f);
    EXPECT_EQ (ModMatrixData::curveDepth (1.0f), 1.0f);
    EXPECT_EQ (ModMatrixData::curveDepth (0.0f), -1.0f);

    struct Case
    {
        float source, target, depth;
        int destination;
    };

    // Target 25 falls in the run 23..33, which is block 2, destination 1. Depth 0 curves to −1 and
    // still routes. Depth 0.5 curves to zero and makes the row inactive, as do a source of 0, a
    // target of 0 or below, and NaN in any of the three.
    const Case cases[] {
        { 1.0f, 25.0f, 1.0f, 1 }, // block 2
        { 2.0f, 5.0f, 0.0f, 8 }, // all blocks, negative depth
        { 1.0f, 101.0f, 1.0f, ModMatrixData::destGlobal },
        { 1.0f, 102.0f, 1.0f, ModMatrixData::destPitchBend },
        { 1.0f, 103.0f, 1.0f, ModMatrixData::destPitchBend },
        { 4.0f, 150.0f, 1.0f, ModMatrixData::destControlChange },
        { 1.0f, 25.0f, 0.5f, ModMatrixData::destInactive },
        { 0.0f, 25.0f, 1.0f, ModMatrixData::destInactive },
        { 1.0f, 0.0f, 1.0f, ModMatrixData::destInactive },
        { nan, 25.0f, 1.0f, ModMatrixData::destInactive },
        { 1.0f, nan, 1.0f, ModMatrixData::destInactive },
        { 1.0f, 25.0f, nan, ModMatrixData::destInactive },
        { 1.0f, -1.0f, 1.0f, ModMatrixData::destInactive },
    };

    for (auto& c : cases)
    {
        ModMatrixData row;
        // Row 2 answers to the modmx3 ids.
        row.createParamMap (2);
        row.isContain ("modmx3_src", c.source);
        row.isContain ("modmx3_trg", c.target);
        row.isContain ("modmx3_dep", c.depth);
        EXPECT_EQ (row.getRouting().destination, c.destination) << c.source << " " << c.target << " " << c.depth;

        // A min of 0 and a NaN range are sent after the destination is set. The range falls back
        // to 1.0 and the destination stays as it was.
        row.isContain ("modmx3_min", 0.0f);
        row.isContain ("modmx3_rng", nan);
        EXPECT_EQ (row.getRouting().destination, c.destination) << "min and range never change activity";
        EXPECT_EQ (row.getRange(), 1.0f);
    }
}

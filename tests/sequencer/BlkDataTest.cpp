/*
 * Checks the per-block sequencer model: how its parameter ids are built from the block number, how
 * a host parameter change reaches one field of the current snapshot, how values are limited, and
 * how the eight snapshots are saved to and read back from a value tree. Every test builds a fresh
 * model with makeBlock, which calls createParamMap before any id is matched. Snapshots are
 * compared through fieldsOf, which flattens one snapshot into 67 numbers in a fixed order. Loading
 * and saving are checked against a stored session file, against round trips of extreme and random
 * values, and against trees whose properties or children are edited before loading.
 */
#include "sequencer/BlkData.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace
{
// Block numbers here start at 0, while the ids carry the number plus one, so makeBlock (2) answers
// to ids starting with blk3_.
std::unique_ptr<BlkData> makeBlock (int block)
{
    auto model = std::make_unique<BlkData>();
    model->createParamMap (block);
    return model;
}

// Every field of a snapshot in the order of the block's parameters, for exact comparison.
std::vector<double> fieldsOf (const BlkSnapshot& s)
{
    // Index layout: 0 direction, 1 divide, 2 size, 3 to 10 pitch, 11 to 18 octave, 19 to 26
    // on/off, 27 to 34 tie, 35 to 42 velocity, 43 to 50 gate, 51 to 58 probability, 59 to 66
    // shift. The fieldIndex values in the tests below depend on this layout.
    std::vector<double> fields { (double) s.direction, (double) s.divide, (double) s.size };

    for (const auto* row : { &s.pitch, &s.octave })
        for (auto& v : *row)
            fields.push_back (v);

    for (const auto* row : { &s.onOff, &s.tie })
        for (auto& v : *row)
            fields.push_back (v ? 1.0 : 0.0);

    for (const auto* row : { &s.velocity, &s.gate, &s.probability, &s.shift })
        for (auto& v : *row)
            fields.push_back ((double) v.get());

    return fields;
}

// Builds one flattened vector per snapshot, in snapshot order, so two whole models compare with a
// single EXPECT_EQ.
std::vector<std::vector<double>> allFieldsOf (const BlkData& model)
{
    std::vector<std::vector<double>> all;

    for (auto& s : model.snapshots)
        all.push_back (fieldsOf (s));

    return all;
}

// Comparing XML text rather than trees also checks the attribute order and the exact digits
// written for each real.
juce::String xmlText (const juce::ValueTree& tree) { return tree.createXml()->toString(); }

juce::ValueTree treeFromText (const juce::String& text) { return juce::ValueTree::fromXml (text); }

// Session files are looked up in the directory named by the KEL2_GOLDEN_DIR macro.
juce::File golden (const char* name) { return juce::File (KEL2_GOLDEN_DIR).getChildFile (name); }

// The values that the stored session under tests/golden holds, snapshot k and step s from 1.
void fillLikeSessionGolden (BlkData& model)
{
    // The modulo terms keep each integer within the range these tests use elsewhere: direction and
    // divide 0 to 3, size 0 to 7, pitch 0 to 11, octave 0 to 4.
    for (int k = 1; k <= 8; ++k)
    {
        auto& snap = model.snapshots[(size_t) k - 1];
        snap.direction = (k - 1) % 4;
        snap.divide = k % 4;
        snap.size = (k + 2) % 8;

        for (int s = 1; s <= 8; ++s)
        {
            // i numbers the 64 step cells from 0 to 63 across all snapshots. For k = 2 and s = 3:
            // i = 10, pitch 5, on (5 is no multiple of 3), untied (6 is even), octave 3, velocity
            // 11/67, gate 11/65, probability 1 − 10/64, and shift 50.5/64, since 370 % 64 = 50.
            const auto i = 8 * (k - 1) + s - 1;
            const auto e = (size_t) s - 1;
            snap.pitch[e] = (k + s) % 12;
            snap.onOff[e] = (k + s) % 3 != 0;
            snap.tie[e] = (k * s) % 2 == 1;
            snap.octave[e] = (k + 2 * s) % 5;
            snap.velocity[e] = (float) ((i + 1) / 67.0);
            snap.gate[e] = (float) ((i + 1) / 65.0);
            snap.probability[e] = (float) (1.0 - i / 64.0);
            snap.shift[e] = (float) (((37 * i) % 64 + 0.5) / 64.0);
        }
    }
}
}

// Ids are laid out as four block-wide ids, then eight step ids each for pitch, on/off, tie,
// octave, velocity, gate, probability and shift, then eight lock ids. Gate step 5 therefore sits
// at 4 + 5 × 8 + 4 = 48, and the last lock id sits at 75.
TEST (BlockModel, ParameterIdsCarryTheBlockNumber)
{
    auto model = makeBlock (2);

    // The list must be exactly numParams long before any position is read.
    ASSERT_EQ (model->paramIds.size(), BlkData::numParams);

    const std::pair<int, const char*> cases[] = {
        { 0, "blk3_seqdir" },     { 1, "blk3_seqdiv" },      { 2, "blk3_seqsize" },    { 3, "blk3_snap" },
        { 4, "blk3_pitch_stp1" }, { 12, "blk3_onoff_stp1" }, { 20, "blk3_tie_stp1" },  { 28, "blk3_oct_stp1" },
        { 36, "blk3_vel_stp1" },  { 48, "blk3_gate_stp5" },  { 52, "blk3_prob_stp1" }, { 67, "blk3_shift_stp8" },
        { 68, "blk3_lock_stp1" }, { 75, "blk3_lock_stp8" }
    };

    for (auto [position, id] : cases)
        EXPECT_EQ (model->paramIds[position], id) << position;
}

TEST (BlockModel, EachIdChangesOnlyItsOwnFieldOfTheCurrentSnapshot)
{
    // A value per kind of field that differs from the default once stored.
    struct Row
    {
        // The id stem to which the step number is appended. value is what isContain receives, and
        // stored is what fieldsOf must show afterwards: 7.9 stores pitch 7, 3.99 stores octave 3,
        // and 0.3 sets a tie.
        const char* name;
        float value;
        double stored;
    };
    const Row rows[] = { { "pitch_stp", 7.9f, 7 },      { "oct_stp", 3.99f, 3 },         { "onoff_stp", 0.0f, 0 },
                         { "tie_stp", 0.3f, 1 },        { "vel_stp", 0.25f, 0.25 },      { "gate_stp", 0.75f, 0.75 },
                         { "prob_stp", 0.125f, 0.125 }, { "shift_stp", 0.0625f, 0.0625 } };

    const BlkSnapshot defaults;
    const auto defaultFields = fieldsOf (defaults);

    // Each call uses a fresh model, so a stray write from an earlier call cannot hide. Snapshot 6
    // is made current, so a write landing in snapshot 0 would show up.
    auto check = [&] (const juce::String& id, float value, int fieldIndex, double stored)
    {
        auto model = makeBlock (1);
        model->currentSnapshot = 6;

        EXPECT_TRUE (model->isContain (id, value)) << id;

        auto expected = defaultFields;
        expected[(size_t) fieldIndex] = stored;
        EXPECT_EQ (fieldsOf (model->snapshots[6]), expected) << id;

        // Snapshots 0 to 5 must keep their defaults, which shows the write went only to the
        // current snapshot. Snapshot 7 is not checked.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ (fieldsOf (model->snapshots[(size_t) k]), defaultFields) << id;
    };

    // Block-wide values are truncated too: 2.7 stores direction 2 and 6.5 stores size 6.
    check ("blk2_seqdir", 2.7f, 0, 2);
    check ("blk2_seqdiv", 3.2f, 1, 3);
    check ("blk2_seqsize", 6.5f, 2, 6);

    // The rows are listed in the order in which fieldsOf lists them.
    for (int r = 0; r < 8; ++r)
        for (int s = 1; s <= 8; ++s)
            check ("blk2_" + juce::String (rows[r].name) + juce::String (s), rows[r].value, 3 + 8 * r + s - 1,
                   rows[r].stored);
}

TEST (BlockModel, LockIdsAreOwnedButStoreNothingAndForeignIdsAreRefused)
{
    auto model = makeBlock (3);
    const auto before = allFieldsOf (*model);

    // Lock ids of this block are claimed, so isContain returns true, yet they must write nothing.
    for (int s = 1; s <= 8; ++s)
        EXPECT_TRUE (model->isContain ("blk4_lock_stp" + juce::String (s), 1.0f));

    // Refused ids: another block's id, step 9, an upper-case prefix, an id without a step number,
    // an unrelated id and the empty string.
    for (auto* id : { "blk3_pitch_stp1", "blk4_pitch_stp9", "BLK4_pitch_stp1", "blk4_pitch_stp", "bc_onoff", "" })
        EXPECT_FALSE (model->isContain (id, 5.0f)) << id;

    // Neither claimed lock ids nor refused ids may change any field or the current snapshot.
    EXPECT_EQ (allFieldsOf (*model), before);
    EXPECT_EQ (model->currentSnapshot.get(), 0);
}

TEST (BlockModel, SnapshotParameterChoosesWhereLaterChangesGo)
{
    auto model = makeBlock (1);

    // The snap id sets currentSnapshot rather than a field. The pitch change that follows lands in
    // snapshot 5, and getCurrentSnapshot returns that same element.
    EXPECT_TRUE (model->isContain ("blk2_snap", 5.0f));
    EXPECT_EQ (model->currentSnapshot.get(), 5);
    EXPECT_TRUE (model->isContain ("blk2_pitch_stp4", 9.0f));

    EXPECT_EQ (model->snapshots[5].pitch[3].get(), 9);
    EXPECT_EQ (model->snapshots[0].pitch[3].get(), 0);
    EXPECT_EQ (&model->getCurrentSnapshot(), &model->snapshots[5]);
}

TEST (BlockModel, ParameterValuesStayInTheirRangesAndNonNumbersAreIgnored)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        const char* id;
        float value;
        std::function<double (BlkData&)> field;
        double expected;
    };
    // Out-of-range values are limited: snapshot 12 becomes 7, −3 becomes 0, size 1e9 becomes 7,
    // pitch −0.5 becomes 0, and velocity 1.5 becomes 1. NaN and infinity are ignored, so the field
    // keeps its prior value: snapshot 0, octave 2, gate 0.5, on/off 1.
    const Case cases[] = {
        { "blk1_snap", 12.0f, [] (BlkData& m) { return (double) m.currentSnapshot; }, 7 },
        { "blk1_snap", -3.0f, [] (BlkData& m) { return (double) m.currentSnapshot; }, 0 },
        { "blk1_snap", nan, [] (BlkData& m) { return (double) m.currentSnapshot; }, 0 },
        { "blk1_seqsize", 1.0e9f, [] (BlkData& m) { return (double) m.snapshots[0].size; }, 7 },
        { "blk1_pitch_stp2", -0.5f, [] (BlkData& m) { return (double) m.snapshots[0].pitch[1]; }, 0 },
        { "blk1_oct_stp3", inf, [] (BlkData& m) { return (double) m.snapshots[0].octave[2]; }, 2 },
        { "blk1_vel_stp4", 1.5f, [] (BlkData& m) { return (double) m.snapshots[0].velocity[3]; }, 1.0 },
        { "blk1_gate_stp5", nan, [] (BlkData& m) { return (double) m.snapshots[0].gate[4]; }, 0.5 },
        { "blk1_onoff_stp6", nan, [] (BlkData& m) { return (double) m.snapshots[0].onOff[5]; }, 1 },
    };

    for (auto& c : cases)
    {
        // A fresh block-0 model for each case, so every expected value is measured from the
        // defaults.
        auto model = makeBlock (0);
        EXPECT_TRUE (model->isContain (c.id, c.value));
        EXPECT_EQ (c.field (*model), c.expected) << c.id << " " << c.value;
    }
}

TEST (BlockModel, ParameterChangesNeverAllocate)
{
    // When isAvailable reports that allocations cannot be counted, the test is skipped rather than
    // passing on a zero count.
    if (! ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "allocations cannot be counted here";

    auto model = makeBlock (4);
    // The ids and the foreign strings are built before the counter starts, so only what isContain
    // itself allocates is counted.
    const auto ids = model->paramIds;
    const juce::String foreign[] = { "blk1_pitch_stp1", "bc_stpblk17", "record_leng", "" };

    ScopedAllocationCounter counter;

    for (auto& id : ids)
        model->isContain (id, 1.0f);

    for (auto& id : foreign)
        model->isContain (id, 1.0f);

    // Matching, refusing and storing must all be free of allocation, across every id of block 5
    // and the foreign ids.
    EXPECT_EQ (counter.getCount(), 0);
}

TEST (BlockModel, FreshSaveHoldsTheDefaultsUnderBlockOnesNames)
{
    auto model = makeBlock (0);
    // Block 0 saves under seqblk1 with children snap1 to snap8. Each child holds 68 attributes:
    // the four block-wide ones, with blk1_snap at index 3, followed by the per-step ones.
    const auto tree = model->getStateValueTree();

    ASSERT_EQ (tree.getType().toString(), "seqblk1");
    ASSERT_EQ (tree.getNumChildren(), 8);

    auto xml = tree.createXml();
    int k = 1;

    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "snap" + juce::String (k++));
        EXPECT_EQ (child->getNumAttributes(), 68);
        EXPECT_EQ (child->getAttributeName (3), "blk1_snap");
        EXPECT_EQ (child->getStringAttribute ("blk1_seqsize"), "3");
        EXPECT_EQ (child->getStringAttribute ("blk1_onoff_stp8"), "1");
        EXPECT_EQ (child->getStringAttribute ("blk1_tie_stp1"), "0");
        EXPECT_EQ (child->getStringAttribute ("blk1_oct_stp1"), "2");
        // Velocity 0.945 is held as a float and written at double precision, hence the long digit
        // string. The text must match exactly for saved sessions to compare equal.
        EXPECT_EQ (child->getStringAttribute ("blk1_vel_stp1"), "0.9449999928474426");
        EXPECT_EQ (child->getStringAttribute ("blk1_prob_stp1"), "1.0");
        EXPECT_EQ (child->getStringAttribute ("blk1_shift_stp8"), "0.5");
    }
}

TEST (BlockModel, StoredSessionLoadsAndSavesBackUnchanged)
{
    // The stored session belongs to block 2, so its ids start with blk3_. Its values are the ones
    // fillLikeSessionGolden writes.
    const auto goldenText = golden ("seqblk3_session.xml").loadFileAsString();
    const auto goldenTree = treeFromText (goldenText);
    ASSERT_TRUE (goldenTree.isValid());

    // What the session holds is what the model plays.
    auto expected = makeBlock (2);
    fillLikeSessionGolden (*expected);

    auto loaded = makeBlock (2);
    // Loading must yield exactly the generated values, and saving either model must reproduce the
    // file's text character for character.
    loaded->setValueTree (goldenTree);
    EXPECT_EQ (allFieldsOf (*loaded), allFieldsOf (*expected));

    // Saved again, and saved by a model that was given the same values, it is the same text.
    EXPECT_EQ (xmlText (loaded->getStateValueTree()), xmlText (goldenTree));
    EXPECT_EQ (xmlText (expected->getStateValueTree()), xmlText (goldenTree));
}

TEST (BlockModel, SavedSnapshotsReadBackIdentically)
{
    // Applies one fill to all eight snapshots and passes the index, so a fill can differ per
    // snapshot.
    auto setAll = [] (BlkData& m, std::function<void (BlkSnapshot&, int)> fill)
    {
        for (int k = 0; k < 8; ++k)
            fill (m.snapshots[(size_t) k], k);
    };

    struct Case
    {
        const char* name;
        std::function<void (BlkSnapshot&, int)> fill;
    };
    const Case cases[] = {
        { "defaults", [] (BlkSnapshot&, int) {} },
        { "maxima",
          [] (BlkSnapshot& s, int)
          {
              s.direction = 3;
              s.divide = 3;
              s.size = 7;
              for (size_t e = 0; e < 8; ++e)
              {
                  s.pitch[e] = 11;
                  s.octave[e] = 4;
                  s.onOff[e] = true;
                  s.tie[e] = true;
                  s.velocity[e] = 1.0f;
                  s.gate[e] = 1.0f;
                  s.probability[e] = 1.0f;
                  s.shift[e] = 1.0f;
              }
          } },
        { "minima",
          [] (BlkSnapshot& s, int)
          {
              s.direction = 0;
              s.divide = 0;
              s.size = 0;
              for (size_t e = 0; e < 8; ++e)
              {
                  s.pitch[e] = 0;
                  s.octave[e] = 0;
                  s.onOff[e] = false;
                  s.tie[e] = false;
                  s.velocity[e] = 0.0f;
                  s.gate[e] = 0.0f;
                  s.probability[e] = 0.0f;
                  s.shift[e] = 0.0f;
              }
          } },
        { "awkward reals",
          [] (BlkSnapshot& s, int k)
          {
              // Reals whose text form must keep every bit: a tiny value, a subnormal 1e-40, the
              // floats just below 1 and just above 0.5, and 1/3. Velocity is rotated by k, so the
              // snapshots differ.
              const float reals[] = { 1.0e-7f,     0.1f,   std::nextafter (1.0f, 0.0f),
                                      1.0e-40f,    0.945f, std::nextafter (0.5f, 1.0f),
                                      1.0f / 3.0f, 2.0e-5f };
              for (size_t e = 0; e < 8; ++e)
              {
                  s.velocity[e] = reals[(e + (size_t) k) % 8];
                  s.gate[e] = reals[(e + 1) % 8];
                  s.probability[e] = reals[(e + 2) % 8];
                  s.shift[e] = reals[(e + 3) % 8];
              }
          } },
        { "random",
          [] (BlkSnapshot& s, int k)
          {
              // Seeding by snapshot index makes the snapshots differ while every run fills the
              // same values. Each nextInt bound matches the range of its field.
              juce::Random random (1234 + k);
              s.direction = random.nextInt (4);
              s.divide = random.nextInt (4);
              s.size = random.nextInt (8);
              for (size_t e = 0; e < 8; ++e)
              {
                  s.pitch[e] = random.nextInt (12);
                  s.octave[e] = random.nextInt (5);
                  s.onOff[e] = random.nextBool();
                  s.tie[e] = random.nextBool();
                  s.velocity[e] = random.nextFloat();
                  s.gate[e] = random.nextFloat();
                  s.probability[e] = random.nextFloat();
                  s.shift[e] = random.nextFloat();
              }
          } },
    };

    for (auto& c : cases)
    {
        // Blocks 0 and 7 give ids starting blk1_ and blk8_.
        for (int block : { 0, 7 })
        {
            auto source = makeBlock (block);
            setAll (*source, c.fill);
            const auto text = xmlText (source->getStateValueTree());

            auto target = makeBlock (block);
            target->setValueTree (treeFromText (text));

            // The read-back model must equal the source, and re-saving it must reproduce the text,
            // so a second round trip changes nothing.
            EXPECT_EQ (allFieldsOf (*target), allFieldsOf (*source)) << c.name << " block " << block + 1;
            EXPECT_EQ (xmlText (target->getStateValueTree()), text) << c.name << " block " << block + 1;
        }
    }
}

TEST (BlockModel, LoadedValuesAreClampedAndUnreadableOnesTakeTheDefault)
{
    // Each case edits one property of the third child of a fresh save.
    struct Case
    {
        const char* property;
        const char* text;
        int fieldIndex;
        double expected;
    };
    // Text is limited like parameter values: direction 7 becomes 3, size 20 becomes 7, pitch 12
    // becomes 11. Size 5.9 truncates to 5, and tie 0.5 reads as untied, unlike the parameter path
    // where 0.3 ties. A leading space still parses, and 1e999 overflows, so it counts as not a
    // number.
    const Case cases[] = {
        { "blk1_seqdir", "7", 0, 3 },
        { "blk1_seqdir", "-2", 0, 0 },
        { "blk1_seqdiv", "99999999999", 1, 3 },
        { "blk1_seqsize", "20", 2, 7 },
        { "blk1_seqsize", "5.9", 2, 5 },
        { "blk1_pitch_stp1", "12", 3, 11 },
        { "blk1_oct_stp1", "3", 11, 3 },
        { "blk1_oct_stp2", "9", 12, 4 },
        { "blk1_onoff_stp1", "0", 19, 0 },
        { "blk1_tie_stp1", "1", 27, 1 },
        { "blk1_tie_stp2", "0.5", 28, 0 },
        { "blk1_vel_stp1", "1.5", 35, 1.0 },
        { "blk1_gate_stp1", "-0.5", 43, 0.0 },
        { "blk1_prob_stp1", " 0.25", 51, 0.25 },
        // not numbers: the field keeps its default
        { "blk1_seqsize", "nan", 2, 3 },
        { "blk1_oct_stp1", "inf", 11, 2 },
        { "blk1_vel_stp1", "-inf", 35, (double) 0.945f },
        { "blk1_gate_stp1", "1e999", 43, 0.5 },
        { "blk1_prob_stp1", "abc", 51, 1.0 },
        { "blk1_shift_stp1", "", 59, 0.5 },
        { "blk1_onoff_stp1", "x1", 19, 1 },
    };

    const auto defaultFields = fieldsOf (BlkSnapshot());

    for (auto& c : cases)
    {
        // A fresh save of block 0 is edited only at child 2, so only snapshots[2] may differ from
        // the defaults.
        auto tree = makeBlock (0)->getStateValueTree();
        tree.getChild (2).setProperty (c.property, c.text, nullptr);

        auto model = makeBlock (0);
        model->setValueTree (tree);

        auto expected = defaultFields;
        expected[(size_t) c.fieldIndex] = c.expected;
        EXPECT_EQ (fieldsOf (model->snapshots[2]), expected) << c.property << "=\"" << c.text << "\"";
    }

    // A missing property reads as its default too.
    auto tree = makeBlock (0)->getStateValueTree();
    tree.getChild (1).removeProperty ("blk1_gate_stp4", nullptr);
    tree.getChild (1).removeProperty ("blk1_seqsize", nullptr);
    auto model = makeBlock (0);
    // Snapshot 1 is given a non-default size and gate before loading. Matching the defaults
    // afterwards proves that a missing property resets the field instead of keeping the old value.
    model->snapshots[1].size = 1;
    model->snapshots[1].gate[3] = 0.9f;
    model->setValueTree (tree);
    EXPECT_EQ (fieldsOf (model->snapshots[1]), defaultFields);
}

TEST (BlockModel, TreeWithFewerSnapshotsLoadsDefaultsAndSavesAllEight)
{
    auto source = makeBlock (5);
    source->snapshots[0].pitch[0] = 4;
    source->snapshots[2].octave[7] = 0;
    auto tree = source->getStateValueTree();

    // Only snap1 to snap3 remain, carrying pitch 4 and octave 0 from the source.
    while (tree.getNumChildren() > 3)
        tree.removeChild (3, nullptr);

    auto model = makeBlock (5);

    // Sizes are zeroed first, so finding defaults in snapshots 3 to 7 proves the load overwrote
    // them.
    for (auto& snap : model->snapshots)
        snap.size = 0;

    model->setValueTree (tree);

    EXPECT_EQ (model->snapshots[0].pitch[0].get(), 4);
    EXPECT_EQ (model->snapshots[2].octave[7].get(), 0);

    for (size_t k = 3; k < 8; ++k)
        EXPECT_EQ (fieldsOf (model->snapshots[k]), fieldsOf (model->defaultSnapshot)) << k;

    model->snapshots[6].pitch[1] = 10;
    const auto saved = model->getStateValueTree();
    // Saving writes all eight children again, named in order, even though only three were loaded.
    ASSERT_EQ (saved.getNumChildren(), 8);

    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (saved.getChild (k).getType().toString(), "snap" + juce::String (k + 1));

    auto reloaded = makeBlock (5);
    reloaded->setValueTree (saved);
    EXPECT_EQ (allFieldsOf (*reloaded), allFieldsOf (*model));
}

TEST (BlockModel, LoadingReadsChildrenByPositionAndKeepsTheCurrentSnapshot)
{
    auto source = makeBlock (0);
    source->snapshots[4].divide = 2;
    auto tree = source->getStateValueTree();
    // Child 4's blk1_snap is set to 6, yet loading must leave currentSnapshot at 3.
    tree.getChild (4).setProperty ("blk1_snap", 6, nullptr);

    // The root and the children get other type names, so the children can only be matched by
    // position.
    juce::ValueTree renamed ("whatever");

    for (int k = 0; k < 8; ++k)
    {
        juce::ValueTree child ("step");
        child.copyPropertiesFrom (tree.getChild (k), nullptr);
        renamed.appendChild (child, nullptr);
    }

    auto model = makeBlock (0);
    model->currentSnapshot = 3;
    model->setValueTree (renamed);

    EXPECT_EQ (model->snapshots[4].divide.get(), 2);
    EXPECT_EQ (model->currentSnapshot.get(), 3);

    // A tree that is not there changes nothing and keeps the tree to save.
    model->setValueTree ({});
    EXPECT_EQ (model->snapshots[4].divide.get(), 2);
    EXPECT_EQ (model->getStateValueTree().getNumChildren(), 8);
}

TEST (BlockModel, ResetPutsTheDefaultIntoEverySnapshot)
{
    auto model = makeBlock (0);
    model->currentSnapshot = 5;
    model->snapshots[5].gate[2] = 0.1f;
    model->snapshots[0].direction = 2;

    // Reset returns currentSnapshot to 0 and copies defaultSnapshot into every snapshot, not only
    // the current one.
    model->resetSnapshots();

    EXPECT_EQ (model->currentSnapshot.get(), 0);

    for (auto& snap : model->snapshots)
        EXPECT_EQ (fieldsOf (snap), fieldsOf (model->defaultSnapshot));
}

TEST (BlockModel, WholeSnapshotAssignmentCopiesEveryField)
{
    BlkData a, b;
    a.snapshots[1].pitch[7] = 9;
    a.snapshots[1].tie[0] = true;
    a.snapshots[1].shift[3] = 0.2f;

    // Copying across models must carry all 67 fields, and self-assignment must leave pitch 9 and
    // the other values in place.
    b.snapshots[4] = a.snapshots[1];
    a.snapshots[1] = a.snapshots[1];

    EXPECT_EQ (fieldsOf (b.snapshots[4]), fieldsOf (a.snapshots[1]));
    EXPECT_EQ (a.snapshots[1].pitch[7].get(), 9);
}

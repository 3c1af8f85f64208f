/*
 * Tests the chainer model BcData. They cover how parameter ids map to snapshot fields, how
 * isContain writes values into the current snapshot with clamping and without allocating, and how
 * the eight snapshots save to and load from a ValueTree. Each test builds a fresh model through
 * makeChainer, with its parameter map created. fieldsOf flattens a snapshot into 131 ints: 64
 * block steps, 64 snapshot steps, then direction, size and speed, so fieldIndex 128, 129 and 130
 * mean seqDir, seqSize and seqSpd. Save and load are checked both field by field and as exact XML
 * text.
 */
#include "sequencer/BcData.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace
{
std::unique_ptr<BcData> makeChainer()
{
    auto model = std::make_unique<BcData>();
    model->createParamMap();
    return model;
}

// Every field of a snapshot in the order of the tree's properties, for exact comparison.
std::vector<int> fieldsOf (const BcSnapshot& s)
{
    std::vector<int> fields;

    for (auto& v : s.stpBlk)
        fields.push_back (v);

    for (auto& v : s.stpSnap)
        fields.push_back (v);

    // These follow the 128 step values, at indices 128, 129 and 130.
    fields.push_back (s.seqDir);
    fields.push_back (s.seqSize);
    fields.push_back (s.seqSpd);
    return fields;
}

std::vector<std::vector<int>> allFieldsOf (const BcData& model)
{
    std::vector<std::vector<int>> all;

    // One entry per snapshot in model order, so comparisons also catch a snapshot landing in the
    // wrong slot.
    for (auto& s : model.snaps)
        all.push_back (fieldsOf (s));

    return all;
}

// Comparing serialised text checks property order and value formatting, not just values.
juce::String xmlText (const juce::ValueTree& tree) { return tree.createXml()->toString(); }

// The values that the stored session under tests/golden holds, snapshot i and step k from 1.
void fillLikeSessionGolden (BcData& model)
{
    // Covers each value range: stpBlk 0..10, stpSnap 0..8, seqDir 0..5, seqSize 0..63, seqSpd
    // 0..6. Snapshot 1, step 1 gets stpBlk (7+3)%11 = 10, stpSnap 2%9 = 2 and seqSize 13; snapshot
    // 8 gets seqDir 1 and seqSize 104%64 = 40.
    for (int i = 1; i <= 8; ++i)
    {
        auto& snap = model.snaps[(size_t) i - 1];

        for (int k = 1; k <= 64; ++k)
        {
            snap.stpBlk[(size_t) k - 1] = (7 * i + 3 * k) % 11;
            snap.stpSnap[(size_t) k - 1] = (i + k) % 9;
        }

        snap.seqDir = (i - 1) % 6;
        snap.seqSize = (13 * i) % 64;
        snap.seqSpd = (i - 1) % 7;
    }
}
}

TEST (ChainerModel, ParameterIdsFollowTheParameterTable)
{
    auto model = makeChainer();

    // Position 0 is on/off, 1..64 are block steps and 65..128 snapshot steps, followed by
    // direction, size, speed and snapshot select; the cases check both ends of each range.
    ASSERT_EQ (model->paramIds.size(), BcData::numParams);

    const std::pair<int, const char*> cases[] = {
        { 0, "bc_onoff" },     { 1, "bc_stpblk1" },     { 64, "bc_stpblk64" },
        { 65, "bc_stpsnap1" }, { 128, "bc_stpsnap64" }, { 129, "bc_seqdir" },
        { 130, "bc_seqsize" }, { 131, "bc_seqspd" },    { 132, "bc_seqsnap" }
    };

    for (auto [position, id] : cases)
        EXPECT_EQ (model->paramIds[position], id) << position;
}

TEST (ChainerModel, StepIdsChangeOnlyTheirOwnStepOfTheCurrentSnapshot)
{
    const auto defaults = fieldsOf (BcSnapshot());

    // Each call uses a fresh model with snapshot 3 current, so each id's effect is seen alone.
    // stored is the truncated integer, for example 9.9 → 9 and 40.7 → 40.
    auto check = [&] (const juce::String& id, float value, int fieldIndex, int stored)
    {
        auto model = makeChainer();
        model->curSnap = 3;

        EXPECT_TRUE (model->isContain (id, value)) << id;

        auto expected = defaults;
        expected[(size_t) fieldIndex] = stored;
        EXPECT_EQ (fieldsOf (model->snaps[3]), expected) << id;

        for (int i : { 0, 1, 2, 4, 5, 6, 7 })
            EXPECT_EQ (fieldsOf (model->snaps[(size_t) i]), defaults) << id;
    };

    for (int k = 1; k <= 64; ++k)
    {
        check ("bc_stpblk" + juce::String (k), 9.9f, k - 1, 9);
        // Snapshot steps sit after the 64 block steps in the flattened fields.
        check ("bc_stpsnap" + juce::String (k), 5.5f, 64 + k - 1, 5);
    }

    check ("bc_seqdir", 2.0f, 128, 2);
    check ("bc_seqsize", 40.7f, 129, 40);
    check ("bc_seqspd", 3.0f, 130, 3);
}

TEST (ChainerModel, SnapshotAndOnOffAreNotSnapshotFields)
{
    auto model = makeChainer();
    const auto before = allFieldsOf (*model);

    // Selecting a snapshot only moves curSnap and leaves every field alone.
    EXPECT_TRUE (model->isContain ("bc_seqsnap", 3.0f));
    EXPECT_EQ (model->curSnap.get(), 3);
    EXPECT_EQ (allFieldsOf (*model), before);

    EXPECT_TRUE (model->isContain ("bc_onoff", 0.0f));
    EXPECT_FALSE (model->onOff.get());
    // 0.5 already reads as on.
    EXPECT_TRUE (model->isContain ("bc_onoff", 0.5f));
    EXPECT_TRUE (model->onOff.get());

    // curSnap is still 3 from above, so direction lands in snapshot 3 and snapshot 0 keeps its
    // default.
    EXPECT_TRUE (model->isContain ("bc_seqdir", 2.0f));
    EXPECT_EQ (model->snaps[3].seqDir.get(), 2);
    EXPECT_EQ (model->snaps[0].seqDir.get(), 0);
    EXPECT_EQ (&model->getCurrentSnapshot(), &model->snaps[3]);

    // Out-of-range step numbers, upper case, another prefix and the empty id are all rejected.
    for (auto* id : { "bc_stpblk0", "bc_stpblk65", "BC_ONOFF", "blk1_seqdir", "" })
        EXPECT_FALSE (model->isContain (id, 1.0f)) << id;
}

TEST (ChainerModel, SpeedChangeRaisesTheFlagUntilTheEngineTakesIt)
{
    auto model = makeChainer();
    EXPECT_FALSE (model->speedChanged.load());

    // A size change leaves the flag down; only speed raises it.
    model->isContain ("bc_seqsize", 4.0f);
    EXPECT_FALSE (model->speedChanged.load());

    model->isContain ("bc_seqspd", 2.0f);
    // exchange reads and clears the flag in one step, so the following load sees false.
    EXPECT_TRUE (model->speedChanged.exchange (false));
    EXPECT_FALSE (model->speedChanged.load());
}

TEST (ChainerModel, ParameterValuesStayInTheirRangesAndNonNumbersAreIgnored)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char* id;
        float value;
        std::function<int (BcData&)> field;
        int expected;
    };
    // Out-of-range values clamp to the nearest end (12 → 7, 11 → 10, 1e10 → 63). NaN and infinity
    // leave the fresh model's value, which is why on/off reads 1 and speed reads 0 rather than 6.
    // isContain still returns true for these ids.
    const Case cases[] = {
        { "bc_seqsnap", 12.0f, [] (BcData& m) { return (int) m.curSnap; }, 7 },
        { "bc_seqsnap", -1.0f, [] (BcData& m) { return (int) m.curSnap; }, 0 },
        { "bc_seqsnap", nan, [] (BcData& m) { return (int) m.curSnap; }, 0 },
        { "bc_onoff", nan, [] (BcData& m) { return (int) m.onOff; }, 1 },
        { "bc_stpblk5", 11.0f, [] (BcData& m) { return (int) m.snaps[0].stpBlk[4]; }, 10 },
        { "bc_stpsnap5", 9.0f, [] (BcData& m) { return (int) m.snaps[0].stpSnap[4]; }, 8 },
        { "bc_seqsize", 1.0e10f, [] (BcData& m) { return (int) m.snaps[0].seqSize; }, 63 },
        { "bc_seqspd", std::numeric_limits<float>::infinity(), [] (BcData& m) { return (int) m.snaps[0].seqSpd; }, 0 },
    };

    for (auto& c : cases)
    {
        auto model = makeChainer();
        EXPECT_TRUE (model->isContain (c.id, c.value));
        EXPECT_EQ (c.field (*model), c.expected) << c.id << " " << c.value;
    }
}

TEST (ChainerModel, ParameterChangesNeverAllocate)
{
    if (! ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "allocations cannot be counted here";

    auto model = makeChainer();
    // ids and the foreign strings are built before the counter exists, so their copies are not
    // counted; only isContain is measured, for every known id and for unknown ones.
    const auto ids = model->paramIds;
    const juce::String foreign[] = { "blk8_lock_stp8", "record_leng", "" };

    ScopedAllocationCounter counter;

    for (auto& id : ids)
        model->isContain (id, 1.0f);

    for (auto& id : foreign)
        model->isContain (id, 1.0f);

    EXPECT_EQ (counter.getCount(), 0);
}

TEST (ChainerModel, FreshSaveHoldsEightDefaultSnapshots)
{
    auto model = makeChainer();
    auto xml = model->getStateValueTree().createXml();

    ASSERT_EQ (xml->getTagName(), "bc");
    EXPECT_EQ (xml->getNumAttributes(), 0);
    ASSERT_EQ (xml->getNumChildElements(), 8);

    for (int i = 0; i < 8; ++i)
    {
        auto* child = xml->getChildElement (i);
        EXPECT_EQ (child->getTagName(), "snap" + juce::String (i + 1));
        // Each child holds 131 attributes in fieldsOf order; on/off and the snapshot select are
        // never stored per snapshot.
        ASSERT_EQ (child->getNumAttributes(), 131);
        EXPECT_EQ (child->getAttributeName (0), "bc_stpblk1");
        EXPECT_EQ (child->getAttributeName (64), "bc_stpsnap1");
        EXPECT_EQ (child->getAttributeName (128), "bc_seqdir");
        EXPECT_EQ (child->getAttributeName (130), "bc_seqspd");
        // Spot checks of default values, which differ from step to step.
        EXPECT_EQ (child->getStringAttribute ("bc_stpblk6"), "1");
        EXPECT_EQ (child->getStringAttribute ("bc_stpblk64"), "3");
        EXPECT_EQ (child->getStringAttribute ("bc_stpsnap9"), "0");
        EXPECT_EQ (child->getStringAttribute ("bc_seqsize"), "7");
        EXPECT_FALSE (child->hasAttribute ("bc_onoff"));
        EXPECT_FALSE (child->hasAttribute ("bc_seqsnap"));
    }
}

TEST (ChainerModel, StoredSessionLoadsAndSavesBackUnchanged)
{
    const auto goldenTree =
        juce::ValueTree::fromXml (juce::File (KEL2_GOLDEN_DIR).getChildFile ("bc_session.xml").loadFileAsString());
    ASSERT_TRUE (goldenTree.isValid());

    auto expected = makeChainer();
    fillLikeSessionGolden (*expected);

    auto loaded = makeChainer();
    loaded->setValueTree (goldenTree);
    EXPECT_EQ (allFieldsOf (*loaded), allFieldsOf (*expected));

    // The loaded model and the formula-filled model must both save text byte-identical to the
    // file, so any change in attribute order or number formatting fails here.
    EXPECT_EQ (xmlText (loaded->getStateValueTree()), xmlText (goldenTree));
    EXPECT_EQ (xmlText (expected->getStateValueTree()), xmlText (goldenTree));
}

TEST (ChainerModel, SavedSnapshotsReadBackIdentically)
{
    struct Case
    {
        const char* name;
        std::function<void (BcSnapshot&, int)> fill;
    };
    const Case cases[] = {
        { "defaults", [] (BcSnapshot&, int) {} },
        { "maxima",
          [] (BcSnapshot& s, int)
          {
              s.seqDir = 5;
              s.seqSize = 63;
              s.seqSpd = 6;
              for (size_t k = 0; k < 64; ++k)
              {
                  s.stpBlk[k] = 10;
                  s.stpSnap[k] = 8;
              }
          } },
        { "minima",
          [] (BcSnapshot& s, int)
          {
              s.seqDir = 0;
              s.seqSize = 0;
              s.seqSpd = 0;
              for (size_t k = 0; k < 64; ++k)
              {
                  s.stpBlk[k] = 0;
                  s.stpSnap[k] = 0;
              }
          } },
        { "random",
          [] (BcSnapshot& s, int i)
          {
              // Seeded per snapshot with 99 + i, so runs repeat yet snapshots differ; nextInt (n)
              // gives 0..n-1, the same ranges as maxima.
              juce::Random random (99 + i);
              s.seqDir = random.nextInt (6);
              s.seqSize = random.nextInt (64);
              s.seqSpd = random.nextInt (7);
              for (size_t k = 0; k < 64; ++k)
              {
                  s.stpBlk[k] = random.nextInt (11);
                  s.stpSnap[k] = random.nextInt (9);
              }
          } },
    };

    for (auto& c : cases)
    {
        auto source = makeChainer();

        for (int i = 0; i < 8; ++i)
            c.fill (source->snaps[(size_t) i], i);

        const auto text = xmlText (source->getStateValueTree());

        auto target = makeChainer();
        // Reloading goes through the saved text, so parsing is part of the round trip.
        target->setValueTree (juce::ValueTree::fromXml (text));

        EXPECT_EQ (allFieldsOf (*target), allFieldsOf (*source)) << c.name;
        EXPECT_EQ (xmlText (target->getStateValueTree()), text) << c.name;
    }
}

TEST (ChainerModel, LoadedValuesAreClampedAndUnreadableOnesTakeTheDefault)
{
    // Each case edits one property of the sixth child of a fresh save.
    struct Case
    {
        const char* property;
        const char* text;
        int fieldIndex;
        int expected;
    };
    // Out-of-range text clamps (9 → 5, 200 → 63, -3 → 0) and decimals truncate (12.8 → 12). 1e400
    // is beyond float range and, like the non-numbers, keeps the default.
    const Case cases[] = {
        { "bc_seqdir", "9", 128, 5 },
        { "bc_seqsize", "200", 129, 63 },
        { "bc_seqspd", "7", 130, 6 },
        { "bc_seqspd", "-3", 130, 0 },
        { "bc_stpblk1", "12", 0, 10 },
        { "bc_stpblk2", "-1", 1, 0 },
        { "bc_stpsnap1", "9", 64, 8 },
        { "bc_stpsnap64", "1000", 127, 8 },
        { "bc_stpsnap2", "-7", 65, 0 },
        { "bc_seqsize", "12.8", 129, 12 },
        // not numbers: the field keeps its default
        { "bc_seqsize", "nan", 129, 7 },
        { "bc_stpblk3", "inf", 2, 2 },
        { "bc_stpsnap3", "-inf", 66, 0 },
        { "bc_stpblk4", "four", 3, 3 },
        { "bc_seqdir", "", 128, 0 },
        { "bc_seqsize", "1e400", 129, 7 },
    };

    const auto defaults = fieldsOf (BcSnapshot());

    for (auto& c : cases)
    {
        auto tree = makeChainer()->getStateValueTree();
        tree.getChild (5).setProperty (c.property, c.text, nullptr);

        auto model = makeChainer();
        model->setValueTree (tree);

        auto expected = defaults;
        expected[(size_t) c.fieldIndex] = c.expected;
        EXPECT_EQ (fieldsOf (model->snaps[5]), expected) << c.property << "=\"" << c.text << "\"";
    }

    auto tree = makeChainer()->getStateValueTree();
    // A missing property resets its field to the default even though the model held 9 and 1
    // before, so loading never keeps stale values.
    tree.getChild (0).removeProperty ("bc_stpblk7", nullptr);
    tree.getChild (0).removeProperty ("bc_seqsize", nullptr);
    auto model = makeChainer();
    model->snaps[0].stpBlk[6] = 9;
    model->snaps[0].seqSize = 1;
    model->setValueTree (tree);
    EXPECT_EQ (fieldsOf (model->snaps[0]), defaults);
}

TEST (ChainerModel, TreeWithFewerSnapshotsLoadsDefaultsAndSavesAllEight)
{
    auto source = makeChainer();
    source->snaps[1].stpBlk[10] = 9;
    auto tree = source->getStateValueTree();

    // Only snap1 and snap2 remain.
    while (tree.getNumChildren() > 2)
        tree.removeChild (2, nullptr);

    auto model = makeChainer();

    // Setting a non-default speed first shows that snapshots missing from the tree are reset to
    // defaults, not left as they were.
    for (auto& snap : model->snaps)
        snap.seqSpd = 5;

    model->setValueTree (tree);

    EXPECT_EQ (model->snaps[1].stpBlk[10].get(), 9);

    for (size_t i = 2; i < 8; ++i)
        EXPECT_EQ (fieldsOf (model->snaps[i]), fieldsOf (BcSnapshot())) << i;

    model->snaps[7].seqDir = 4;
    const auto saved = model->getStateValueTree();
    // Saving always writes all eight children, named snap1 to snap8.
    ASSERT_EQ (saved.getNumChildren(), 8);

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (saved.getChild (i).getType().toString(), "snap" + juce::String (i + 1));

    auto reloaded = makeChainer();
    reloaded->setValueTree (saved);
    EXPECT_EQ (allFieldsOf (*reloaded), allFieldsOf (*model));
}

TEST (ChainerModel, LoadingReadsChildrenByPositionAndKeepsOnOffAndCurrentSnapshot)
{
    auto source = makeChainer();
    source->snaps[6].seqSpd = 4;
    auto tree = source->getStateValueTree();

    // Children renamed to pattern still load, so they are read by position, not by name.
    juce::ValueTree renamed ("bc");

    for (int i = 0; i < 8; ++i)
    {
        juce::ValueTree child ("pattern");
        child.copyPropertiesFrom (tree.getChild (i), nullptr);
        renamed.appendChild (child, nullptr);
    }

    auto model = makeChainer();
    model->curSnap = 2;
    model->onOff = false;
    model->setValueTree (renamed);

    EXPECT_EQ (model->snaps[6].seqSpd.get(), 4);
    // Loading leaves curSnap and onOff as they were; neither appears in the saved tree.
    EXPECT_EQ (model->curSnap.get(), 2);
    EXPECT_FALSE (model->onOff.get());

    // An empty tree changes nothing, unlike a tree with fewer children, which resets the missing
    // snapshots; the next save still has eight children.
    model->setValueTree ({});
    EXPECT_EQ (model->snaps[6].seqSpd.get(), 4);
    EXPECT_EQ (model->getStateValueTree().getNumChildren(), 8);
}

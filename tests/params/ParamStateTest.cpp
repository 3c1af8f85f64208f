/*
 * Tests the parameter state built from the parameter profile. It covers the listener calls at
 * construction, the layout of the state tree and its uistate child, and snapping and clamping of
 * written values. It also covers the ui-state setters, undo grouping and resetting to defaults.
 * RecordingParamHost builds the state in its own constructor and logs every parameterChanged call,
 * so tests can compare the calls with the profile table.
 */
#include "support/BareParamHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Records what the parameter base's listener is told, from the registration on.
class RecordingParamHost : public BareParamHost
{
public:
    // buildState runs in the derived constructor, where virtual calls already reach the
    // parameterChanged override below; called during base construction they would not.
    RecordingParamHost() { buildState(); }

    void parameterChanged (const juce::String& id, float value) override { calls.push_back ({ id, value }); }

    std::vector<std::pair<juce::String, float>> calls;
};

constexpr int pitchStep1 = 4; // "blk1_pitch_stp1", 0..11 stepped
constexpr int velocityStep1 = 36; // "blk1_vel_stp1", 0..1 continuous, default 0.945
} // namespace

TEST (ParamState, EveryParameterReportsItsTableDefaultOnceAtConstruction)
{
    RecordingParamHost host;
    // 1373 is the table size. Each parameter reports exactly once, in index order, with its table
    // default.
    ASSERT_EQ (host.calls.size(), 1373u);

    for (int i = 0; i < 1373; ++i)
    {
        EXPECT_EQ (host.calls[(size_t) i].first, host.getParamProfile().getParamID (i));
        EXPECT_EQ (host.calls[(size_t) i].second, host.getParamProfile().getDefVal (i));
        EXPECT_EQ (host.value (i), host.getParamProfile().getDefVal (i));
    }

    // The host exposes one parameter object and one id for each table row.
    EXPECT_EQ (host.getParameters().size(), 1373);
    EXPECT_EQ (host.getParamIds().size(), 1373);
}

TEST (ParamState, StateTreeHasUiStateFirstAndMidiBcApart)
{
    RecordingParamHost host;
    // The root type and the uistate child at index 0 are checked before any setter touches the
    // tree.
    const auto state = host.getValueTreeState()->state;
    EXPECT_EQ (state.getType().toString(), "VUVEDO2");

    const auto ui = state.getChild (0);
    ASSERT_EQ (ui.getType().toString(), "uistate");

    // Property order and type are both checked: true marks an int property, false a double.
    const std::vector<std::pair<const char*, bool>> expected {
        { "scalelock", true },  { "bcpanel_autoscroll", true }, { "maintab", true },      { "modtab", true },
        { "midich", true },     { "mainscrollpos", false },     { "bcscrollpos", false }, { "mwtoslider", false },
        { "octlock", true },    { "swinglock", true },          { "rndrange1", false },   { "rndrange2", false },
        { "rndrange3", false }, { "rndrange4", false },         { "rndrange5", false },   { "rndrange6", false },
    };

    ASSERT_EQ (ui.getNumProperties(), (int) expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto [name, isInt] = expected[i];
        EXPECT_EQ (ui.getPropertyName ((int) i).toString(), name);
        EXPECT_EQ (ui[name].isInt(), isInt) << name;
        EXPECT_EQ (ui[name].isDouble(), ! isInt) << name;
    }
    // Of the property values, only rndrange6 is checked here: it starts at 1.0.
    EXPECT_EQ ((double) ui["rndrange6"], 1.0);

    // The bc tree is separate from the state tree and holds an int midibc that starts at 0.
    EXPECT_EQ (host.getMidiBcTree().getType().toString(), "MidiBc");
    EXPECT_TRUE (host.getMidiBcTree()["midibc"].isInt());
    EXPECT_EQ ((int) host.getMidiBcTree()["midibc"], 0);
}

TEST (ParamState, SetValueSnapsToTheIntervalAndClampsToTheRange)
{
    RecordingParamHost host;
    // Pitch step 1 runs 0 to 11 with interval 1. 5.5 snaps to 6, 4.4 to 4, 12.7 clamps to 11 and
    // -3 to 0.
    const std::vector<std::pair<float, float>> cases {
        { 5.5f, 6.0f }, { 12.7f, 11.0f }, { -3.0f, 0.0f }, { 4.4f, 4.0f }
    };

    for (auto [in, out] : cases)
    {
        host.setValueToValueTree (pitchStep1, in);
        EXPECT_EQ (host.value (pitchStep1), out) << in;
    }

    // The velocity row is continuous (interval 0), so 0.3 is kept without snapping.
    host.setValueToValueTree (velocityStep1, 0.3f);
    EXPECT_NEAR (host.value (velocityStep1), 0.3f, 1.0e-6f);
}

TEST (ParamState, IndexOutsideTheTableIsIgnored)
{
    RecordingParamHost host;
    host.setValueToValueTree (1373, 1.0f);
    host.setValueToValueTree (-1, 1.0f);

    // For an index outside the table the output argument is left alone, so it keeps 42.
    float v = 42.0f;
    host.getValueFromValueTree (v, 1373);
    EXPECT_EQ (v, 42.0f);
}

TEST (ParamState, UiStateSettersWriteTheirPropertyAndAreNeverUndoable)
{
    RecordingParamHost host;
    auto ui = host.getUiStateTree();

    // Index 2 writes neither scroll property, and index 1 writes bcscrollpos.
    host.setViewPortVisibleXFactor (2, 0.5);
    EXPECT_EQ ((double) ui["mainscrollpos"], 0.0);
    EXPECT_EQ ((double) ui["bcscrollpos"], 0.0);
    host.setViewPortVisibleXFactor (1, 0.25);
    EXPECT_EQ ((double) ui["bcscrollpos"], 0.25);

    // Indexes 0 and 5 write rndrange1 and rndrange6. Index 6 has no property, so rndrange6 keeps
    // 0.3.
    host.setRndRange (0, 0.3f);
    host.setRndRange (5, 0.3f);
    host.setRndRange (6, 0.1f);
    EXPECT_NEAR ((double) ui["rndrange1"], 0.3, 1.0e-6);
    EXPECT_NEAR ((double) ui["rndrange6"], 0.3, 1.0e-6);

    host.setScaleLockState (true);
    host.setOctLockState (true);
    host.setSwgLockState (true);
    host.setBcAutoScrollState (true);
    host.setMwToMslider (true);
    host.mainTabIndexIsChanged (1);
    host.modTabIndexIsChanged (1);

    // scalelock stays a double while octlock and swinglock stay ints, matching the types the tree
    // was built with.
    EXPECT_TRUE (ui["scalelock"].isDouble());
    EXPECT_EQ ((double) ui["scalelock"], 1.0);
    EXPECT_TRUE (ui["octlock"].isInt());
    EXPECT_EQ ((int) ui["octlock"], 1);
    EXPECT_EQ ((int) ui["swinglock"], 1);
    EXPECT_EQ ((double) ui["bcpanel_autoscroll"], 1.0);
    EXPECT_EQ ((double) ui["mwtoslider"], 1.0);
    EXPECT_EQ ((int) ui["maintab"], 1);
    EXPECT_EQ ((int) ui["modtab"], 1);

    // After pending writes are flushed, none of these setters has left a step to undo.
    host.flushState();
    EXPECT_FALSE (host.getUndoManager().canUndo());
}

TEST (ParamState, UndoAndRedoFollowTheTransactionOpenWhenTheStateIsWritten)
{
    RecordingParamHost host;

    // Undo with nothing recorded leaves the default 0.
    host.undo();
    EXPECT_EQ (host.value (pitchStep1), 0.0f);

    host.getUndoManager().beginNewTransaction();
    host.setValueToValueTree (pitchStep1, 7.0f);
    host.flushState();

    host.undo();
    EXPECT_EQ (host.value (pitchStep1), 0.0f);
    host.redo();
    EXPECT_EQ (host.value (pitchStep1), 7.0f);
    // A second redo finds nothing left to redo, so 7 stays.
    host.redo();
    EXPECT_EQ (host.value (pitchStep1), 7.0f);
}

TEST (ParamState, OperationsInARowBeforeTheStateIsWrittenUndoInOneStep)
{
    RecordingParamHost host;

    // Each of 56 operations opens a transaction and writes steps 1 to 8 with values 1 to 11, all
    // before flushState. One undo must then return all eight steps to 0 and leave nothing further
    // to undo.
    for (int op = 0; op < 56; ++op)
    {
        host.getUndoManager().beginNewTransaction();
        host.setValueToValueTree (pitchStep1 + (op % 8), (float) (1 + op % 11));
    }
    host.flushState();

    host.undo();
    for (int step = 0; step < 8; ++step)
        EXPECT_EQ (host.value (pitchStep1 + step), 0.0f);
    EXPECT_FALSE (host.getUndoManager().canUndo());
}

TEST (ParamState, InitializeAllRestoresEveryTableDefault)
{
    RecordingParamHost host;
    // Every seventh parameter gets 1.0, snapped and clamped to its own row, before the reset.
    for (int i = 0; i < 1373; i += 7)
        host.setValueToValueTree (i, 1.0f);

    host.initializeAllParamValues();

    for (int i = 0; i < 1373; ++i)
        EXPECT_EQ (host.value (i), host.getParamProfile().getDefVal (i)) << host.getParamProfile().getParamID (i);
}

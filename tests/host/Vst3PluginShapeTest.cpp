/*
 * Loads the built VST3 once for the whole suite and checks what a host sees of it: its identity,
 * buses, MIDI flags and tail, its named programs, its parameters against the golden table row for
 * row, the text it gives for stepped values, and silent output with no MIDI from one processed
 * block. Every fixture test shares one raw plugin pointer, which is created in SetUpTestSuite and
 * deleted in TearDownTestSuite, so the audio test pairs prepareToPlay with releaseResources on
 * that shared instance. A last test loads the LV2 build on its own and matches its parameters by
 * display name.
 */
#include "GoldenParamTable.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <map>
#include <vector>

namespace
{
class Vst3PluginShape : public ::testing::Test
{
protected:
    // release() hands ownership to the static raw pointer, which TearDownTestSuite deletes; a
    // failed load leaves it null, and each test then stops in SetUp instead of the whole suite
    // aborting.
    static void SetUpTestSuite() { plugin = HostedPlugin::loadVst3().release(); }
    static void TearDownTestSuite()
    {
        delete plugin;
        plugin = nullptr;
    }

    void SetUp() override { ASSERT_NE (plugin, nullptr) << "the built VST3 did not load from " << KEL2_VST3_PATH; }

    static juce::AudioPluginInstance* plugin;
};

juce::AudioPluginInstance* Vst3PluginShape::plugin = nullptr;

// The names in a VST3's program lists, as a validator reads them (JUCE's host lists a single program
// of a VST3 as none).
std::vector<juce::String> vst3ProgramNames (juce::AudioPluginInstance& plugin)
{
    // The visitor only sets the component when the instance is a VST3 client; otherwise it stays
    // null and the function returns an empty list.
    struct Visitor : juce::ExtensionsVisitor
    {
        Steinberg::Vst::IComponent* component = nullptr;
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
    };

    Visitor visitor;
    plugin.getExtensions (visitor);

    std::vector<juce::String> names;
    Steinberg::Vst::IUnitInfo* units = nullptr;
    // A successful queryInterface adds a reference to the unit info, which the release call below
    // balances.
    if (visitor.component == nullptr
        || visitor.component->queryInterface (Steinberg::Vst::IUnitInfo::iid, (void**) &units) != Steinberg::kResultOk)
        return names;

    for (Steinberg::int32 list = 0; list < units->getProgramListCount(); ++list)
    {
        // The info is zeroed and the call's result is not checked, so a failing call leaves
        // programCount at 0 and that list adds no names.
        Steinberg::Vst::ProgramListInfo info {};
        units->getProgramListInfo (list, info);

        for (Steinberg::int32 program = 0; program < info.programCount; ++program)
        {
            // The buffer is zeroed, so a program whose name is never written comes back empty and
            // expectNamedPrograms flags it.
            Steinberg::Vst::String128 name {};
            units->getProgramName (info.id, program, name);
            names.push_back (
                juce::String (juce::CharPointer_UTF16 (reinterpret_cast<juce::CharPointer_UTF16::CharType*> (name))));
        }
    }

    units->release();
    return names;
}

// Validators and hosts refuse a program without a name.
void expectNamedPrograms (const std::vector<juce::String>& names)
{
    // An empty list fails as well, so a plugin that exposes no programs cannot pass by having
    // nothing to check.
    EXPECT_FALSE (names.empty());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_FALSE (names[i].isEmpty()) << "program " << i;
}

// Reads names through JUCE's own program API, which the LV2 test needs because vst3ProgramNames
// only reads VST3 components.
std::vector<juce::String> programNames (juce::AudioPluginInstance& plugin)
{
    std::vector<juce::String> names;
    for (int i = 0; i < plugin.getNumPrograms(); ++i)
        names.push_back (plugin.getProgramName (i));
    return names;
}
} // namespace

TEST_F (Vst3PluginShape, IdentityBusesMidiAndTail)
{
    const auto desc = plugin->getPluginDescription();
    EXPECT_EQ (desc.name, "ORV-KEL2");
    EXPECT_EQ (desc.manufacturerName, "ORV-Darurer");
    EXPECT_TRUE (desc.isInstrument);

    EXPECT_EQ (plugin->getBusCount (true), 0);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (false, 0)->getNumberOfChannels(), 2);

    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->producesMidi());
    EXPECT_TRUE (std::isinf (plugin->getTailLengthSeconds()));
    expectNamedPrograms (vst3ProgramNames (*plugin));
}

TEST_F (Vst3PluginShape, ParametersMatchTheGoldenTableRowForRow)
{
    const auto golden = readGoldenParamTable();
    ASSERT_EQ (golden.size(), 1373u);

    const auto& params = plugin->getParameters();

    // The VST3 wrapper adds its own bypass parameter after the plug-in's.
    ASSERT_EQ (params.size(), 1374);
    // The wrapper's bypass parameter sits at index 1373, directly after the last of the 1373
    // golden rows.
    EXPECT_TRUE (params[1373]->getName (64).containsIgnoreCase ("bypass"));

    for (const auto& row : golden)
    {
        const auto* param = params[row.index];
        SCOPED_TRACE (row.id.toStdString());
        EXPECT_EQ (param->getName (1024), row.name);
        EXPECT_TRUE (param->isAutomatable());
        // Golden defaults are plain values; dividing by row.end normalises them as if each range
        // starts at 0, so a default of 2 with an end of 8 expects 0.25.
        EXPECT_NEAR (param->getDefaultValue(), row.defaultValue / row.end, 1.0e-6f);
        EXPECT_NEAR (param->getValue(), row.defaultValue / row.end, 1.0e-6f);
    }
}

TEST_F (Vst3PluginShape, SteppedParametersShowWholeValuesAndContinuousOnesDoNot)
{
    // Parameters register as continuous, so no step count reaches the host; a stepped row shows its steps in
    // the text the plug-in gives for a value between two steps.
    auto& params = plugin->getParameters();

    for (const auto& row : readGoldenParamTable())
    {
        const auto* param = params[row.index];
        const auto stepped = row.interval > 0.0f;
        // With an end of 10, the normalised value 0.03 means 0.3; a stepped row's text rounds it
        // to the step at 0, while a continuous row shows 0.3.
        EXPECT_NEAR (param->getText (0.3f / row.end, 64).getFloatValue(), stepped ? 0.0f : 0.3f, 1.0e-4f) << row.id;
        EXPECT_NEAR (param->getText (1.0f, 64).getFloatValue(), row.end, 1.0e-4f) << row.id;
        // Only ranges that reach 2 have a step at 2 for 1.6 to round to.
        if (row.end >= 2.0f)
            EXPECT_NEAR (param->getText (1.6f / row.end, 64).getFloatValue(), stepped ? 2.0f : 1.6f, 1.0e-4f) << row.id;
    }
}

TEST_F (Vst3PluginShape, AudioOutputIsSilentAndGeneratesNoMidiWhileStopped)
{
    plugin->prepareToPlay (48000.0, 512);
    // The buffer is filled with 0.5 first, so a zero magnitude shows that the plugin wrote silence
    // over it.
    juce::AudioBuffer<float> buffer (2, 512);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 512);

    juce::MidiBuffer midi;
    plugin->processBlock (buffer, midi);

    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
    EXPECT_TRUE (midi.isEmpty());
    plugin->releaseResources();
}

TEST (Lv2PluginShape, LoadsWithItsParametersAndMidiPorts)
{
    auto plugin = HostedPlugin::loadLv2();
    ASSERT_NE (plugin, nullptr) << "the built LV2 did not load from " << KEL2_LV2_PATH;

    EXPECT_EQ (plugin->getPluginDescription().name, "ORV-KEL2");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->producesMidi());
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    expectNamedPrograms (programNames (*plugin));

    // An LV2 host lists parameters in an order of its own, so rows are matched by display name.
    std::map<juce::String, juce::AudioProcessorParameter*> byName;
    // A duplicate display name overwrites the earlier entry, so only the last parameter with that
    // name gets checked.
    for (auto* param : plugin->getParameters())
        byName[param->getName (1024)] = param;

    for (const auto& row : readGoldenParamTable())
    {
        const auto found = byName.find (row.name);
        ASSERT_NE (found, byName.end()) << row.name;
        EXPECT_NEAR (found->second->getDefaultValue(), row.defaultValue / row.end, 1.0e-6f) << row.id;
        EXPECT_TRUE (found->second->isAutomatable()) << row.id;
    }
}

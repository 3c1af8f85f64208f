/*
 * Tests the plugin settings store: defaults on a first run, the round trip of every key, key order
 * in the file and creation of the preset folders. It also covers scale limits, when setters save,
 * the window-size rule, the MIDI key map, corrupt files and the preset-name tweak mark. The
 * fixture points XDG_CONFIG_HOME and XDG_DATA_HOME at a temporary folder, so the settings file and
 * default preset folders land inside it, and restores both afterwards. A test normally calls
 * getSettingFile to read the file before any save. storedKeys and stored read the written XML
 * back.
 */
#include "params/PluginSettingState.h"

#include "support/UniqueTempFolder.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using KeyValues = std::vector<std::pair<std::string, std::string>>;

// The settings with their fields open, for values that no setter takes (the folders and OpenGL switch
// only come from the file, and the setters refuse a scale that is no number).
struct OpenSettings : PluginSettingState
{
    using PluginSettingState::grxPresetFolder;
    using PluginSettingState::openGlOnOff;
    using PluginSettingState::rightCornerResizeState;
    using PluginSettingState::scaleFactor;
    using PluginSettingState::stepLfoPresetFolder;
    using PluginSettingState::widthModeState;
};

// Points the settings and data folders at a fresh temporary folder, so no test sees the real home folder.
class SettingsState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A new temporary folder per test, released in TearDown.
        home = std::make_unique<UniqueTempFolder> ("kel2-settings");
        root = home->get();
        redirect ("XDG_CONFIG_HOME", root.getChildFile ("config"));
        redirect ("XDG_DATA_HOME", root.getChildFile ("data"));
    }

    void TearDown() override
    {
        // Each saved variable is set back to its earlier value, or removed if it was unset, so
        // later tests see the original environment.
        for (const auto& [name, previous] : savedEnvironment)
        {
            if (previous.has_value())
                setenv (name.c_str(), previous->c_str(), 1);
            else
                unsetenv (name.c_str());
        }

        // The folder is freed only once the environment no longer points into it.
        home.reset();
    }

    // The path under the redirected config home where the settings are read and written.
    juce::File settingsFile() const { return root.getChildFile ("config/ORV-Darurer/ORV-KEL2.ini"); }

    std::string dataFolder (const char* subPath) const
    {
        return root.getChildFile ("data").getChildFile (subPath).getFullPathName().toStdString();
    }

    // Builds a PROPERTIES document with one VALUE element per pair, in the given order: the same
    // layout storedKeys reads back.
    void writeSettings (const KeyValues& values) const
    {
        juce::XmlElement doc ("PROPERTIES");

        for (const auto& [name, value] : values)
        {
            auto* e = doc.createNewChildElement ("VALUE");
            e->setAttribute ("name", juce::String (name));
            e->setAttribute ("val", juce::String (value));
        }

        writeRaw (doc.toString().toStdString());
    }

    void writeRaw (const std::string& bytes) const
    {
        // An ASSERT failing in this void helper returns only from the helper, while the calling
        // test records the failure and goes on.
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (settingsFile().replaceWithData (bytes.data(), bytes.size()));
    }

    KeyValues storedKeys() const
    {
        KeyValues result;

        // A missing file, unparsable XML or a root tag other than PROPERTIES gives an empty list.
        if (auto doc = juce::parseXMLIfTagMatches (settingsFile(), "PROPERTIES"))
            for (auto* e : doc->getChildWithTagNameIterator ("VALUE"))
                result.emplace_back (e->getStringAttribute ("name").toStdString(),
                                     e->getStringAttribute ("val").toStdString());

        return result;
    }

    std::string stored (const std::string& key) const
    {
        for (const auto& [name, value] : storedKeys())
            if (name == key)
                return value;

        // No real value equals this marker, so a missing key fails the comparison instead of
        // matching an empty value.
        return "<missing>";
    }

    std::unique_ptr<UniqueTempFolder> home;
    juce::File root;

private:
    void redirect (const std::string& name, const juce::File& folder)
    {
        // The earlier value, or nullopt when the variable is unset, is saved before it is
        // overwritten, so TearDown can restore it.
        const char* previous = std::getenv (name.c_str());
        savedEnvironment.emplace_back (name,
                                       previous != nullptr ? std::optional<std::string> (previous) : std::nullopt);
        setenv (name.c_str(), folder.getFullPathName().toRawUTF8(), 1);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment;
};

std::vector<std::string> keyNames (const KeyValues& values)
{
    std::vector<std::string> names;

    for (const auto& kv : values)
        names.push_back (kv.first);

    return names;
}

// The key order a save produces when no file came before; several tests compare stored key names
// with it.
const std::vector<std::string> writeOrder { "presetLocation",      "presetLocation_wobnar3",
                                            "presetLocation_grx2", "openglonoff",
                                            "window_width",        "window_height",
                                            "window_scalefactor",  "resize_rightcorner",
                                            "resize_widthmode",    "midimap_tp",
                                            "midimap_bc",          "midimap_trig" };

// Checks every value a missing or unreadable file leaves behind; ownFolder is the expected default
// preset folder.
void expectDefaults (const PluginSettingState& s, const std::string& ownFolder)
{
    EXPECT_EQ (s.getPresetFolderValue().toString().toStdString(), ownFolder);
    EXPECT_FALSE (s.getOpenGlOnOff());
    EXPECT_EQ (s.getLastWidthHeight(), juce::Point<int> (838, 497));
    EXPECT_FLOAT_EQ (s.getScaleFactor(), 1.0f);
    EXPECT_TRUE (s.getRightCornerResizeState());
    EXPECT_FALSE (s.getWidthModeState());
    EXPECT_EQ ((int) s.getMidiMapTree()["midimap_tp"], 60);
    EXPECT_EQ ((int) s.getMidiMapTree()["midimap_bc"], 129);
    EXPECT_EQ ((int) s.getMidiMapTree()["midimap_trig"], 48);
}
}

TEST_F (SettingsState, FirstRunUsesDefaultsAndWritesNothingUntilTheFirstSave)
{
    PluginSettingState s;
    // Reading when no file exists leaves it absent; only the later save creates it.
    s.getSettingFile();

    expectDefaults (s, dataFolder ("Audio/Presets/ORV-Darurer/ORV-KEL2"));
    EXPECT_EQ (s.getStepLfoPresetFolder().toStdString(), dataFolder ("Audio/Presets/ORV-Darurer/ORV-Wobnar3"));
    EXPECT_EQ (s.getGrxPresetFolder().toStdString(), dataFolder ("Audio/Presets/ORV-Darurer/ORV-GRADIX2"));
    EXPECT_FALSE (settingsFile().exists());

    s.updateAndSaveSettingFile();

    const KeyValues expected { { "presetLocation", dataFolder ("Audio/Presets/ORV-Darurer/ORV-KEL2") },
                               { "presetLocation_wobnar3", dataFolder ("Audio/Presets/ORV-Darurer/ORV-Wobnar3") },
                               { "presetLocation_grx2", dataFolder ("Audio/Presets/ORV-Darurer/ORV-GRADIX2") },
                               { "openglonoff", "0" },
                               { "window_width", "838" },
                               { "window_height", "497" },
                               { "window_scalefactor", "1.0" },
                               { "resize_rightcorner", "1" },
                               { "resize_widthmode", "0" },
                               { "midimap_tp", "60" },
                               { "midimap_bc", "129" },
                               { "midimap_trig", "48" } };
    // Scale is written as 1.0 and the booleans as 0 or 1, in writeOrder.
    EXPECT_EQ (storedKeys(), expected);
}

TEST_F (SettingsState, EveryKeyRoundTripsThroughANewInstance)
{
    const auto folder = [this] (const char* name) { return root.getChildFile (name).getFullPathName(); };

    {
        // OpenSettings lets fields without setters be set directly. The block destroys this
        // instance before a fresh one reads the file back.
        OpenSettings s;
        s.getSettingFile();
        s.getPresetFolderValue().setValue (folder ("own"));
        s.stepLfoPresetFolder = folder ("lfo");
        s.grxPresetFolder = folder ("grx");
        s.openGlOnOff = true;
        s.setLastWidthHeight ({ 900, 560 });
        s.scaleFactor = 1.5f;
        s.rightCornerResizeState = false;
        s.widthModeState = true;
        s.getMidiMapTree().setProperty ("midimap_tp", 61, nullptr);
        s.getMidiMapTree().setProperty ("midimap_bc", 70, nullptr);
        s.getMidiMapTree().setProperty ("midimap_trig", 50, nullptr);
        s.updateAndSaveSettingFile();
    }

    // A save from no file writes the keys in writeOrder.
    EXPECT_EQ (keyNames (storedKeys()), writeOrder);

    PluginSettingState s;
    s.getSettingFile();
    EXPECT_EQ (s.getPresetFolderValue().toString(), folder ("own"));
    EXPECT_EQ (s.getStepLfoPresetFolder(), folder ("lfo"));
    EXPECT_EQ (s.getGrxPresetFolder(), folder ("grx"));
    EXPECT_TRUE (s.getOpenGlOnOff());
    EXPECT_EQ (s.getLastWidthHeight(), juce::Point<int> (900, 560));
    EXPECT_FLOAT_EQ (s.getScaleFactor(), 1.5f);
    EXPECT_FALSE (s.getRightCornerResizeState());
    EXPECT_TRUE (s.getWidthModeState());
    EXPECT_EQ ((int) s.getMidiMapTree()["midimap_tp"], 61);
    EXPECT_EQ ((int) s.getMidiMapTree()["midimap_bc"], 70);
    EXPECT_EQ ((int) s.getMidiMapTree()["midimap_trig"], 50);
    // The trigger note getter gives the same value as the midimap_trig property.
    EXPECT_EQ (s.getMidiTriggerTrigNote(), 50);
}

TEST_F (SettingsState, KeysKeepTheOrderOfAnExistingFileAndAddMissingOnesAtTheEnd)
{
    // The file lists only midimap_trig then window_scalefactor. After a save these two stay first,
    // followed by the rest of writeOrder.
    writeSettings ({ { "midimap_trig", "50" }, { "window_scalefactor", "2.0" } });

    PluginSettingState s;
    s.getSettingFile();
    EXPECT_FLOAT_EQ (s.getScaleFactor(), 2.0f);
    EXPECT_EQ (s.getMidiTriggerTrigNote(), 50);
    // Keys absent from the file keep their defaults.
    EXPECT_EQ (s.getLastWidthHeight(), juce::Point<int> (838, 497));
    EXPECT_TRUE (s.getRightCornerResizeState());

    s.updateAndSaveSettingFile();

    auto expected = writeOrder;
    expected.erase (std::remove (expected.begin(), expected.end(), "midimap_trig"), expected.end());
    expected.erase (std::remove (expected.begin(), expected.end(), "window_scalefactor"), expected.end());
    expected.insert (expected.begin(), { "midimap_trig", "window_scalefactor" });
    EXPECT_EQ (keyNames (storedKeys()), expected);
}

TEST_F (SettingsState, EmptyPresetFoldersFallBackToTheDefaultsAndAreStoredInFull)
{
    // Empty folder values fall back to the defaults under the data home, and the save writes their
    // full paths.
    writeSettings ({ { "presetLocation", "" }, { "presetLocation_wobnar3", "" }, { "presetLocation_grx2", "" } });

    PluginSettingState s;
    s.getSettingFile();
    s.updateAndSaveSettingFile();

    EXPECT_EQ (stored ("presetLocation"), dataFolder ("Audio/Presets/ORV-Darurer/ORV-KEL2"));
    EXPECT_EQ (stored ("presetLocation_wobnar3"), dataFolder ("Audio/Presets/ORV-Darurer/ORV-Wobnar3"));
    EXPECT_EQ (stored ("presetLocation_grx2"), dataFolder ("Audio/Presets/ORV-Darurer/ORV-GRADIX2"));
}

// A fresh install must find its preset folders: the defaults in use are made, a folder the user chose is not.
TEST_F (SettingsState, TheDefaultPresetFoldersInUseAreMadeAtStart)
{
    const auto chosen = root.getChildFile ("chosen").getFullPathName().toStdString();
    const char* const defaults[] = { "Audio/Presets/ORV-Darurer/ORV-KEL2", "Audio/Presets/ORV-Darurer/ORV-Wobnar3",
                                     "Audio/Presets/ORV-Darurer/ORV-GRADIX2" };
    const char* const keys[] = { "presetLocation", "presetLocation_wobnar3", "presetLocation_grx2" };

    // chosenKey -1 writes an empty file; 0 to 2 set that one key to a folder outside the data
    // home. The data folder is deleted first on each pass, so any folder found was made by this
    // read.
    for (int chosenKey = -1; chosenKey < 3; ++chosenKey)
    {
        root.getChildFile ("data").deleteRecursively();
        writeSettings (chosenKey < 0 ? KeyValues {} : KeyValues { { keys[chosenKey], chosen } });

        PluginSettingState s;
        s.getSettingFile();

        // Each default folder exists exactly when its key was not pointed at the chosen folder.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ (juce::File (dataFolder (defaults[k])).isDirectory(), k != chosenKey)
                << keys[k] << ", chosen: " << chosenKey;

        EXPECT_FALSE (juce::File (chosen).exists()) << "a chosen folder is left as it is";
    }
}

TEST_F (SettingsState, StoredScaleIsLimitedAndANonNumberReadsAsOne)
{
    // The stored scale is clamped to 0.4 to 8: 0.1 and -3 read as 0.4, and 12 as 8. Non-finite,
    // overflowing (1e400), non-numeric and empty text all read as 1.
    const std::vector<std::pair<const char*, float>> cases { { "0.1", 0.4f },   { "12", 8.0f },  { "2.5", 2.5f },
                                                             { "0.4", 0.4f },   { "8", 8.0f },   { "-3", 0.4f },
                                                             { "nan", 1.0f },   { "inf", 1.0f }, { "-inf", 1.0f },
                                                             { "1e400", 1.0f }, { "abc", 1.0f }, { "", 1.0f } };

    for (const auto& [text, expected] : cases)
    {
        writeSettings ({ { "window_scalefactor", text } });
        PluginSettingState s;
        s.getSettingFile();
        EXPECT_FLOAT_EQ (s.getScaleFactor(), expected) << "stored " << text;
    }
}

TEST_F (SettingsState, SetScaleFactorKeepsItsValueButWritesItLimited)
{
    OpenSettings s;
    s.getSettingFile();

    // 0.3 lies below the 0.4 floor. The getter still returns 0.3, but the file holds 0.4, compared
    // through the double value of 0.4f.
    s.setScaleFactor (0.3f);
    EXPECT_FLOAT_EQ (s.getScaleFactor(), 0.3f);
    EXPECT_EQ (juce::String (stored ("window_scalefactor")).getDoubleValue(), (double) 0.4f);

    s.setScaleFactor (20.0f);
    // 20 is above the ceiling, so 8 is written.
    EXPECT_EQ (juce::String (stored ("window_scalefactor")).getDoubleValue(), 8.0);

    // A NaN placed directly in the field is written as 1.0.
    s.scaleFactor = std::numeric_limits<float>::quiet_NaN();
    s.updateAndSaveSettingFile();
    EXPECT_EQ (stored ("window_scalefactor"), "1.0");
}

TEST_F (SettingsState, NonFiniteScaleFromTheEditorIsIgnored)
{
    PluginSettingState s;
    s.getSettingFile();
    s.setScaleFactor (1.5f);
    // With the file deleted, any later write would show up as the file existing again.
    ASSERT_TRUE (settingsFile().deleteFile());

    for (auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity() })
    {
        s.setScaleFactor (bad);
        EXPECT_FLOAT_EQ (s.getScaleFactor(), 1.5f);
    }

    // Non-finite scales change neither the value nor the file.
    EXPECT_FALSE (settingsFile().exists());
}

TEST_F (SettingsState, SettersWriteOnlyWhenTheValueChanges)
{
    struct Case
    {
        const char* key;
        std::function<void (PluginSettingState&)> setSame, setNew;
        const char* newText;
    };

    // Each case pairs a call with the current default, expected not to save, with a call using a
    // new value, expected to save newText.
    const std::vector<Case> cases {
        { "window_scalefactor", [] (auto& s) { s.setScaleFactor (1.0f); }, [] (auto& s) { s.setScaleFactor (1.5f); },
          "1.5" },
        { "resize_rightcorner", [] (auto& s) { s.setRightCornerResizeState (true); },
          [] (auto& s) { s.setRightCornerResizeState (false); }, "0" },
        { "resize_widthmode", [] (auto& s) { s.setWidthModeState (false); },
          [] (auto& s) { s.setWidthModeState (true); }, "1" },
    };

    for (const auto& c : cases)
    {
        // Each case starts with no file, so the first write can be detected.
        settingsFile().deleteFile();
        PluginSettingState s;
        s.getSettingFile();

        c.setSame (s);
        EXPECT_FALSE (settingsFile().exists()) << c.key;

        c.setNew (s);
        EXPECT_EQ (stored (c.key), c.newText);
    }
}

TEST_F (SettingsState, RememberedSizeChangesOnlyWithTheWidthAndIsNeverSavedByItself)
{
    PluginSettingState s;
    s.getSettingFile();

    s.setLastWidthHeight ({ 838, 600 });
    // A new height alone does not change the remembered size: 838 equals the current width, so 838
    // by 497 stays. A new width replaces the whole point.
    EXPECT_EQ (s.getLastWidthHeight(), juce::Point<int> (838, 497));

    s.setLastWidthHeight ({ 1000, 620 });
    EXPECT_EQ (s.getLastWidthHeight(), juce::Point<int> (1000, 620));
    // setLastWidthHeight does not save on its own.
    EXPECT_FALSE (settingsFile().exists());
}

TEST_F (SettingsState, StoredWindowSizeFollowsTheWidthRule)
{
    struct Case
    {
        const char* width;
        const char* height;
        juce::Point<int> remembered;
        const char* writtenWidth;
        const char* writtenHeight;
    };

    // A stored width equal to the default keeps the default height, so 838 by 600 reads as 838 by
    // 497. A width of 0 or below is kept in memory as read, but 838 by 497 is written.
    const std::vector<Case> cases { { "838", "600", { 838, 497 }, "838", "497" },
                                    { "900", "560", { 900, 560 }, "900", "560" },
                                    { "0", "400", { 0, 400 }, "838", "497" },
                                    { "-20", "400", { -20, 400 }, "838", "497" } };

    for (const auto& c : cases)
    {
        writeSettings ({ { "window_width", c.width }, { "window_height", c.height } });
        PluginSettingState s;
        s.getSettingFile();
        EXPECT_EQ (s.getLastWidthHeight(), c.remembered) << c.width << " by " << c.height;

        s.updateAndSaveSettingFile();
        EXPECT_EQ (stored ("window_width"), c.writtenWidth);
        EXPECT_EQ (stored ("window_height"), c.writtenHeight);
    }
}

TEST_F (SettingsState, KeyMapChangeThroughAnyHandleSavesAtOnce)
{
    PluginSettingState s;
    s.getSettingFile();
    // A copied tree handle shares the same tree, so a change through the copy still saves at once.
    auto engineHandle = s.getMidiMapTree();

    engineHandle.setProperty ("midimap_trig", 50, nullptr);
    EXPECT_EQ (stored ("midimap_trig"), "50");

    ASSERT_TRUE (settingsFile().deleteFile());
    // Setting the same value again writes nothing, so the deleted file stays absent.
    engineHandle.setProperty ("midimap_trig", 50, nullptr);
    EXPECT_FALSE (settingsFile().exists());

    s.getMidiMapTree().setProperty ("midimap_bc", 128, nullptr);
    EXPECT_EQ (stored ("midimap_bc"), "128");
}

TEST_F (SettingsState, KeyMapValuesOutsideTheNoteRangeAreKeptButNameNoKey)
{
    // Out-of-range values are kept as read and written back unchanged.
    writeSettings ({ { "midimap_tp", "200" }, { "midimap_bc", "-5" }, { "midimap_trig", "300" } });

    PluginSettingState s;
    s.getSettingFile();
    EXPECT_EQ ((int) s.getMidiMapTree()["midimap_tp"], 200);
    EXPECT_EQ ((int) s.getMidiMapTree()["midimap_bc"], -5);
    EXPECT_EQ (s.getMidiTriggerTrigNote(), 300);
    EXPECT_EQ (PluginSettingState::keyFromMapValue (s.getMidiTriggerTrigNote()), -1);

    s.updateAndSaveSettingFile();
    EXPECT_EQ (stored ("midimap_tp"), "200");
    EXPECT_EQ (stored ("midimap_bc"), "-5");
    EXPECT_EQ (stored ("midimap_trig"), "300");

    // keyFromMapValue maps 0 to 127 to themselves; everything else, including 128 and the bc
    // default 129, gives -1.
    const std::vector<std::pair<int, int>> keys { { 0, 0 },    { 60, 60 }, { 127, 127 }, { 128, -1 },
                                                  { 129, -1 }, { -1, -1 }, { -5, -1 },   { 1000, -1 } };

    for (const auto& [value, key] : keys)
        EXPECT_EQ (PluginSettingState::keyFromMapValue (value), key) << value;
}

TEST_F (SettingsState, TriggerNoteReadsTheTreeAsText)
{
    PluginSettingState s;
    // Without getSettingFile the map tree already holds the defaults.
    EXPECT_EQ (s.getMidiTriggerTrigNote(), 48);

    // A text property is parsed as a number, and text that is no number gives 0.
    s.getMidiMapTree().setProperty ("midimap_trig", "52", nullptr);
    EXPECT_EQ (s.getMidiTriggerTrigNote(), 52);

    s.getMidiMapTree().setProperty ("midimap_trig", "none", nullptr);
    EXPECT_EQ (s.getMidiTriggerTrigNote(), 0);
}

TEST_F (SettingsState, NothingIsWrittenBeforeTheFileIsRead)
{
    PluginSettingState s;
    // Before the file has been read, saves and setters change only memory, and no config folder is
    // created.
    s.updateAndSaveSettingFile();
    s.setScaleFactor (2.0f);
    s.setWidthModeState (true);
    s.getMidiMapTree().setProperty ("midimap_trig", 50, nullptr);

    EXPECT_FLOAT_EQ (s.getScaleFactor(), 2.0f);
    EXPECT_TRUE (s.getWidthModeState());
    EXPECT_FALSE (root.getChildFile ("config").exists());
}

TEST_F (SettingsState, CorruptFileLeavesDefaultsAndIsReplacedByTheNextSave)
{
    // Plain text, an empty file, truncated XML, a wrong root tag and raw bytes each leave every
    // default. The next save then writes a full file in writeOrder.
    const std::vector<std::string> contents {
        "this is not xml",
        "",
        "<PROPERTIES><VALUE name=\"window_scalefactor\" val=\"2\"",
        "<SETTINGS><VALUE name=\"window_scalefactor\" val=\"2\"/><VALUE name=\"midimap_trig\" val=\"50\"/></SETTINGS>",
        std::string ("PROP\xff\xff\xff\x7f", 8),
    };

    for (const auto& text : contents)
    {
        writeRaw (text);
        PluginSettingState s;
        s.getSettingFile();
        expectDefaults (s, dataFolder ("Audio/Presets/ORV-Darurer/ORV-KEL2"));

        s.updateAndSaveSettingFile();
        EXPECT_EQ (keyNames (storedKeys()), writeOrder) << text;
    }
}

TEST_F (SettingsState, GarbageValuesReadAsTheirDefaults)
{
    KeyValues garbage;

    // Every key is set to x1, which no key accepts as a value.
    for (const auto& key : writeOrder)
        garbage.emplace_back (key, "x1");

    writeSettings (garbage);

    PluginSettingState s;
    s.getSettingFile();
    expectDefaults (s, dataFolder ("Audio/Presets/ORV-Darurer/ORV-KEL2"));
    EXPECT_EQ (s.getStepLfoPresetFolder().toStdString(), dataFolder ("Audio/Presets/ORV-Darurer/ORV-Wobnar3"));
    EXPECT_EQ (s.getGrxPresetFolder().toStdString(), dataFolder ("Audio/Presets/ORV-Darurer/ORV-GRADIX2"));

    // Out-of-int-range, trailing-garbage and fractional text fall back to the defaults for both
    // the trigger note and the width.
    for (const auto* overflowing : { "99999999999", "-2147483649", "12abc", "1.5" })
    {
        writeSettings ({ { "midimap_trig", overflowing }, { "window_width", overflowing } });
        PluginSettingState t;
        t.getSettingFile();
        EXPECT_EQ (t.getMidiTriggerTrigNote(), 48) << overflowing;
        EXPECT_EQ (t.getLastWidthHeight(), juce::Point<int> (838, 497)) << overflowing;
    }
}

TEST_F (SettingsState, PresetIsTweakedMarksTheNameOnce)
{
    // A name gets a trailing * on its first tweak only. A name holding a * anywhere is left
    // unchanged, and an empty name becomes Preset*. The second call shows repeated tweaks add
    // nothing.
    const std::vector<std::pair<const char*, const char*>> cases {
        { "Bass", "Bass*" }, { "Bass*", "Bass*" }, { "A*B", "A*B" }, { "", "Preset*" }
    };

    for (const auto& [name, marked] : cases)
    {
        PluginSettingState s;
        s.getPresetNameValue().setValue (juce::String (name));
        s.presetIsTweaked();
        s.presetIsTweaked();
        EXPECT_EQ (s.getPresetNameValue().toString().toStdString(), marked) << name;
    }
}

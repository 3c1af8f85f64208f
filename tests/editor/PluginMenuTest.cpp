/*
 * Tests the plugin's main popup menu and the actions behind it: the exact items and ids, how each
 * id turns into an OrvMenuCommand, how window commands change PluginSettingState, the reset and
 * clipboard copy/paste of the whole processor state, and the about text. commandFor returns
 * commands as plain values that are applied separately, so most tests need only a settings object
 * or a processor and no editor.
 */
#include "editor/OrvMainMenuHandler.h"
#include "editor/OrvPluginMenuActions.h"

#include "editor/MenuItems.h"
#include "processor/PluginProcessor.h"
#include "support/ClipboardLock.h"

#include <gtest/gtest.h>

namespace
{
using Kind = OrvMenuCommand::Kind;

TEST (PluginMenu, StructureAndIds)
{
    OrvMainMenuHandler handler;
    // Going by the two calls here, the first flag enables the copy item, the fourth ticks the
    // corner resizer and the fifth ticks wide mode.
    const auto lines = describeMenu (handler.getMyPluginPopupMenu (true, false, false, true, false));

    std::vector<std::string> expected { "100000015 Copy to Clipboard",
                                        "100000016 Paste From Clipboard",
                                        "-",
                                        "100000003 Initialize All Param Values",
                                        "-",
                                        "100000006 Set Preset Folder Location",
                                        "100000007 Open Preset Folder",
                                        "-",
                                        "100000018 Use Corner Resizer [x]",
                                        "> Resize" };

    // Sixteen resize items with ids 100000019 to 100000034 run from 50% to 200% in steps of 10.
    for (int i = 0; i < 16; ++i)
        expected.push_back ("  " + std::to_string (100000019 + i) + " " + std::to_string (50 + 10 * i) + "%");

    for (const auto* line :
         { "-", "100000035 Wide Mode", "-", "100000014 Reset Window Size", "-", "100000008 Visit ORV-Darurer",
           "100000009 Go to Manual Page", "100000010 Bug Report", "-", "100000013 About" })
        expected.push_back (line);

    EXPECT_EQ (lines, expected);

    const auto ticks = describeMenu (handler.getMyPluginPopupMenu (false, false, false, false, true));
    EXPECT_EQ (ticks[0], "100000015 Copy to Clipboard (off)");
    EXPECT_EQ (ticks[8], "100000018 Use Corner Resizer");
    // Index 27 counts ten lines up to "> Resize", sixteen sizes and a separator, which lands on
    // Wide Mode.
    EXPECT_EQ (ticks[27], "100000035 Wide Mode [x]");
}

TEST (PluginMenu, EveryIdLeadsToItsCommandAndNoOtherDoesAnything)
{
    struct Case
    {
        int id;
        Kind kind;
        int value;
    };

    // Every positive id below 100000001 loads the preset of that number. Ids in the gaps, 0 and
    // negatives do nothing. Save and save-as have ids even though this menu does not show them.
    const Case cases[] = {
        { 100000001, Kind::save, 0 },
        { 100000002, Kind::saveAs, 0 },
        { 100000003, Kind::initializeAll, 0 },
        { 100000006, Kind::setPresetFolder, 0 },
        { 100000007, Kind::openPresetFolder, 0 },
        { 100000008, Kind::openLink, 0 },
        { 100000009, Kind::openLink, 1 },
        { 100000010, Kind::openLink, 2 },
        { 100000013, Kind::about, 0 },
        { 100000014, Kind::resetWindowSize, 0 },
        { 100000015, Kind::copyState, 0 },
        { 100000016, Kind::pasteState, 0 },
        { 100000018, Kind::toggleCornerResizer, 0 },
        { 100000019, Kind::resize, 0 },
        { 100000034, Kind::resize, 15 },
        { 100000035, Kind::toggleWideMode, 0 },
        { 1, Kind::loadPreset, 1 },
        { 100000000, Kind::loadPreset, 100000000 },
        { 100000004, Kind::none, 0 },
        { 100000005, Kind::none, 0 },
        { 100000011, Kind::none, 0 },
        { 100000017, Kind::none, 0 },
        { 100000036, Kind::none, 0 },
        { 100000037, Kind::none, 0 },
        { 0, Kind::none, 0 },
        { -7, Kind::none, 0 },
    };

    for (const auto& c : cases)
    {
        const auto command = OrvPluginMenuActions::commandFor (c.id);
        EXPECT_EQ (command.kind, c.kind) << c.id;
        EXPECT_EQ (command.value, c.value) << c.id;
    }
}

TEST (PluginMenu, WindowCommandsAsSettingsChanges)
{
    struct Case
    {
        const char* name;
        bool wide;
        OrvMenuCommand command;
        juce::Point<int> size;
        float storedScale;
    };

    // Resize value v sets the scale to 0.5 + 0.1·v, so 10 gives 1.5 and 960 × 605 becomes 1440 ×
    // 907, with 907.5 cut down. Wide mode starts from a width of 1440, so the same step gives
    // 2160. Reset returns the window to its base size and leaves the stored 1.3.
    const Case cases[] = {
        { "150% normal", false, { Kind::resize, 10 }, { 1440, 907 }, 1.5f },
        { "150% wide", true, { Kind::resize, 10 }, { 2160, 907 }, 1.5f },
        { "50%", false, { Kind::resize, 0 }, { 480, 302 }, 0.5f },
        { "200%", false, { Kind::resize, 15 }, { 1920, 1210 }, 2.0f },
        { "reset wide", true, { Kind::resetWindowSize }, { 1440, 605 }, 1.3f },
        { "reset", false, { Kind::resetWindowSize }, { 960, 605 }, 1.3f },
    };

    for (const auto& c : cases)
    {
        PluginSettingState settings;
        settings.setWidthModeState (c.wide);
        settings.setScaleFactor (1.3f);

        const auto change = OrvPluginMenuActions::applyWindowCommand (c.command, settings);
        ASSERT_TRUE (change.newSize.has_value()) << c.name;
        EXPECT_EQ (*change.newSize, c.size) << c.name;
        EXPECT_FLOAT_EQ (settings.getScaleFactor(), c.storedScale) << c.name;
        EXPECT_FALSE (change.applyWidthMode) << c.name;
    }

    PluginSettingState settings;
    // Value 16 lies past the sixteen sizes, so the window is not resized.
    const auto outOfRange = OrvPluginMenuActions::applyWindowCommand ({ Kind::resize, 16 }, settings);
    EXPECT_FALSE (outOfRange.newSize.has_value());

    const auto wide = OrvPluginMenuActions::applyWindowCommand ({ Kind::toggleWideMode }, settings);
    EXPECT_TRUE (settings.getWidthModeState());
    // Fresh settings have wide mode off, so a single toggle turns it on and asks for the tab, the
    // width mode and a relayout.
    EXPECT_TRUE (wide.showSequencerTab && wide.applyWidthMode && wide.relayout);

    const auto corner = OrvPluginMenuActions::applyWindowCommand ({ Kind::toggleCornerResizer }, settings);
    // The corner resizer starts on, so the toggle turns it off.
    EXPECT_FALSE (settings.getRightCornerResizeState());
    EXPECT_TRUE (corner.relayout);
}

TEST (PluginMenu, ResizedWindowIsStoredOnlyWithTheCornerResizerOn)
{
    PluginSettingState settings;
    settings.setRightCornerResizeState (false);
    settings.setScaleFactor (1.5f);

    // With the corner resizer off, a manual resize leaves the stored scale alone.
    EXPECT_FALSE (OrvPluginMenuActions::storeResizedWindow (settings, { 1441, 908 }));
    EXPECT_FLOAT_EQ (settings.getScaleFactor(), 1.5f);

    settings.setRightCornerResizeState (true);
    EXPECT_TRUE (OrvPluginMenuActions::storeResizedWindow (settings, { 960, 605 }));
    // The size is divided by the 960 × 605 base, so 960 × 605 stores a scale of 1.0.
    EXPECT_FLOAT_EQ (settings.getScaleFactor(), 1.0f);
    EXPECT_EQ (settings.getLastWidthHeight(), juce::Point<int> (960, 605));
}

TEST (PluginMenu, InitializeAllResetsEverythingAndForgetsThePresetFile)
{
    Vuvedo2AudioProcessor fresh, p;
    juce::String freshText;
    fresh.getStateAsText (freshText);

    p.getPresetNameValue().setValue ("Lead");
    p.setCurrentPresetPath ("/presets/Lead.zip");
    p.setValueToValueTree (0, 2.0f);
    p.getBlkData (2).snapshots[5].pitch[1] = 7;

    // Afterwards every parameter, the block data and the preset fields must match a fresh
    // processor, except the name, which becomes "init*".
    OrvPluginMenuActions::initializeAll (p);

    EXPECT_EQ (p.getPresetNameValue().toString(), "init*");
    EXPECT_TRUE (p.getCurrentPresetPath().isEmpty());
    EXPECT_EQ (p.getBlkData (2).snapshots[5].pitch[1].get(), fresh.getBlkData (2).snapshots[5].pitch[1].get());

    for (int index = 0; index < OrvValueTreeHandler::numParams; ++index)
    {
        auto value = -1.0f, expected = -2.0f;
        p.getValueFromValueTree (value, index);
        fresh.getValueFromValueTree (expected, index);
        ASSERT_EQ (value, expected) << p.getParamIds()[index];
    }
}

TEST (PluginMenu, CopyAndPasteTheWholeStateThroughTheClipboard)
{
    // The system clipboard is shared by the whole process, so this test holds a lock on it while
    // it runs.
    const ClipboardLock clipboard;

    Vuvedo2AudioProcessor source, target;
    source.getPresetNameValue().setValue ("Copied");
    source.setValueToValueTree (0, 2.0f);
    source.setMidiThru (true);

    OrvPluginMenuActions::copyStateToClipboard (source);
    const auto loadsBefore = target.getStateLoadCount();
    ASSERT_TRUE (OrvPluginMenuActions::pasteStateFromClipboard (target));

    juce::String sourceText, targetText;
    source.getStateAsText (sourceText);
    target.getStateAsText (targetText);
    EXPECT_EQ (targetText, sourceText);
    EXPECT_EQ (target.getStateLoadCount(), loadsBefore + 1);

    // Empty text, plain text, a different root tag and XML with a DOCTYPE entity are all refused;
    // the target's state and load count stay as they were after the good paste.
    for (const auto* foreign :
         { "", "hello", "<OTHER presetName=\"x\"/>", "<!DOCTYPE a [<!ENTITY x \"y\">]><VUVEDO2 presetName=\"&x;\"/>" })
    {
        juce::SystemClipboard::copyTextToClipboard (foreign);
        EXPECT_FALSE (OrvPluginMenuActions::pasteStateFromClipboard (target)) << foreign;
        target.getStateAsText (targetText);
        EXPECT_EQ (targetText, sourceText) << foreign;
        EXPECT_EQ (target.getStateLoadCount(), loadsBefore + 1);
    }
}

TEST (PluginMenu, AboutText)
{
    const auto lines = juce::StringArray::fromLines (OrvPluginMenuActions::aboutText());

    // The about text is four lines: the plugin's name, a spacer holding a single space, and two
    // trademark notices.
    ASSERT_EQ (lines.size(), 4);
    EXPECT_TRUE (lines[0].contains ("ORV-KEL2"));
    EXPECT_EQ (lines[1], " ");
    EXPECT_EQ (lines[2], "VST is a trademark of Steinberg Media Technologies GmbH");
    EXPECT_EQ (lines[3], "Audio Units is a trademark of Apple Inc");
}
}

/*
 * Drives the step-LFO preset menu from start to finish: saving, overwrite questions, clipboard
 * copy and paste, loading checked and refused files, and the folder listing. Each test points the
 * preset folder at a temporary folder. presetParams fixes the order of the 101 ids, and fillSlot
 * gives each of them a known value, so a copy or load can be compared id by id. Menu actions are
 * run by id through presetMenuHandler. File entries are numbered from firstFileId in the order of
 * getFileList, which getMyPresetMenu fills.
 */
#include "StepLfoPageFixture.h"

#include "editor/MenuItems.h"
#include "editor/OrvPresetFile.h"
#include "support/ScopedTempFolder.h"
#include "support/ClipboardLock.h"

#include <functional>

namespace
{
// The 101 parameters a step-LFO preset carries, by id suffix.
std::vector<juce::String> presetParams (int n)
{
    // Six rows of 16 come first at indices 0–95 (wave, level, lock, on, m1 rate, m2 rate), then
    // speed, start, size, step rate mode and swing at 96–100.
    std::vector<juce::String> ids;
    for (auto row : { "_slfo_w", "_slfo_vl", "_slfo_lk", "_slfo_on", "_slfo_m1_r", "_slfo_m2_r" })
        for (int s = 1; s <= 16; ++s)
            ids.push_back ("mod" + juce::String (n) + row + juce::String (s));
    for (auto control : { "_slfo_spd", "_slfo_start", "_slfo_size", "_slfo_stepratemode", "_slfo_swg" })
        ids.push_back ("mod" + juce::String (n) + control);
    return ids;
}

// Returns the first AlertWindow among the desktop's top-level components, or null when none is
// open.
juce::AlertWindow* openAlert()
{
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
            return alert;
    return nullptr;
}
} // namespace

class StepLfoPresets : public StepLfoPage
{
protected:
    void SetUp() override
    {
        StepLfoPage::SetUp();
        // Set again here because the base setup cleared it.
        page.setPresetFolderPath (folder.get().getFullPathName());
    }

    std::vector<float> values (int n)
    {
        std::vector<float> v;
        for (const auto& p : presetParams (n))
            v.push_back (param (p));
        return v;
    }

    // Each row gives step s a value from its own pattern. Step 3, for example, gets wave 3, level
    // 0.15, lock 1, on 1, m1 rate 21 and m2 rate 0.375; the controls get 17, 3, 9, 1 and 0.75.
    void fillSlot()
    {
        auto ids = presetParams (slot + 1);
        for (int s = 0; s < 16; ++s)
        {
            setParam (ids[(size_t) s], (float) (s % 13));
            setParam (ids[(size_t) (16 + s)], 0.05f * (float) s);
            setParam (ids[(size_t) (32 + s)], (float) (s % 3 == 0));
            setParam (ids[(size_t) (48 + s)], (float) (s % 2));
            setParam (ids[(size_t) (64 + s)], (float) ((s * 7) % 26));
            setParam (ids[(size_t) (80 + s)], 0.125f * (float) (s % 8));
        }
        setParam (ids[96], 17.0f);
        setParam (ids[97], 3.0f);
        setParam (ids[98], 9.0f);
        setParam (ids[99], 1.0f);
        setParam (ids[100], 0.75f);
        pumpMessages (30);
    }

    ScopedTempFolder folder { "kel2_slfo_presets" };
};

TEST_F (StepLfoPresets, SaveAsWritesTheFivePartsInOrderAndSaveRewritesWithoutTheName)
{
    const ClipboardLock clipboard;

    // Given "bass", the file written is bass.orvwbnr3; the page records it as the current file and
    // its folder as the last save folder.
    page.saveChosenFile (folder.get().getChildFile ("bass"), &page);
    const auto file = folder.get().getChildFile ("bass.orvwbnr3");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (page.getCurrentPresetFile(), file.getFullPathName());
    EXPECT_EQ (page.getLastSaveFolder(), folder.get().getFullPathName());

    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "wobnar3");
    EXPECT_EQ (xml->getStringAttribute ("presetname"), "bass");
    std::vector<juce::String> tags;
    for (auto* child : xml->getChildIterator())
        tags.push_back (child->getTagName());
    EXPECT_EQ (tags, (std::vector<juce::String> { "stepwave", "steplock", "steprate", "steponoff", "numbsliders" }));
    const auto* control = xml->getChildByName ("numbsliders");
    // No fillSlot here, so these are the starting values: speed 9, size 15, swing 0.5.
    EXPECT_EQ (control->getIntAttribute ("spd"), 9);
    EXPECT_EQ (control->getDoubleAttribute ("size"), 15.0);
    EXPECT_EQ (control->getDoubleAttribute ("swing"), 0.5);
    EXPECT_EQ (xml->getChildByName ("steprate")->getIntAttribute ("rate_mode1_step1"), 1);

    setParam (id ("_slfo_vl") + "3", 0.5f);
    // A plain Save asks in an alert first. OK starts the rewrite, and the test waits for it by
    // watching the presetname attribute disappear.
    page.presetMenuHandler (OrvStepLfo_PresetMenuHandler::saveId, &page);
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr) << "Save asks first";
    alert->triggerButtonClick ("OK");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! juce::parseXML (file)->hasAttribute ("presetname"); }));
    // Step 3's level is stored as wf_step3 under stepwave.
    EXPECT_EQ (juce::parseXML (file)->getChildByName ("stepwave")->getDoubleAttribute ("wf_step3"), 0.5);

    page.presetMenuHandler (OrvStepLfo_PresetMenuHandler::copyId, &page);
    // Building the menu fills the file list that firstFileId indexes; its only entry is
    // bass.orvwbnr3.
    page.getMyPresetMenu();
    page.presetMenuHandler (OrvStepLfo_PresetMenuHandler::firstFileId, &page);
    EXPECT_EQ (page.getPresetName(), "") << "a file saved without a name loads without one";
}

TEST_F (StepLfoPresets, SaveAsAsksBeforeItsExtensionMakesAnotherFilesName)
{
    // Creates the file with the given text, so a save to "lead" would reach an existing file.
    const auto existing = folder.file ("lead.orvwbnr3", "keep");
    page.saveChosenFile (folder.get().getChildFile ("lead"), &page);
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    // Cancel must leave the existing content alone and set no current preset.
    alert->triggerButtonClick ("Cancel");
    pumpMessages (20);
    EXPECT_EQ (existing.loadFileAsString(), "keep");
    EXPECT_TRUE (page.getCurrentPresetFile().isEmpty());
}

TEST_F (StepLfoPresets, TheOverwriteQuestionClosesWithItsPage)
{
    auto other = std::make_unique<OrvMod2_StepLfoPanel> (2);
    hub.addAndMakeVisible (*other);
    other->setBounds (0, 0, 800, 400);
    other->setAttachment (state(), 2);
    folder.file ("lead.orvwbnr3", "keep");

    other->saveChosenFile (folder.get().getChildFile ("lead"), other.get());
    ASSERT_NE (openAlert(), nullptr);
    // The page is destroyed while its question is still open; the alert must then go away.
    other.reset();

    EXPECT_TRUE (pumpMessagesUntil ([] { return openAlert() == nullptr; }));
}

// A name of megabytes went into every later copy and session.
TEST_F (StepLfoPresets, APresetNameIsCutWhereAFileOrAPastedTextIsRead)
{
    const ClipboardLock clipboard;
    // 200000 repetitions of a 5-character word make a name of a million characters. Both the paste
    // and the load must cut it to its first 255.
    const auto longName = juce::String::repeatedString ("long ", 200000);
    juce::String text;
    // Starting from the page's own state text means the name is the only unusual part of the
    // preset.
    page.getStateAsString (text, {});
    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    xml->setAttribute ("presetname", longName);
    const auto file = folder.get().getChildFile ("long.orvwbnr3");
    ASSERT_TRUE (file.replaceWithText (xml->toString()));

    const std::pair<const char*, std::function<void()>> sources[] = {
        { "pasted",
          [&]
          {
              juce::SystemClipboard::copyTextToClipboard (xml->toString());
              page.presetMenuHandler (OrvStepLfo_PresetMenuHandler::pasteId, &page);
          } },
        { "loaded",
          [&]
          {
              page.getMyPresetMenu();
              page.presetMenuHandler (OrvStepLfo_PresetMenuHandler::firstFileId, &page);
          } },
    };

    for (const auto& [source, read] : sources)
    {
        read();
        EXPECT_EQ (page.getPresetName(), longName.substring (0, 255)) << source;

        // A copy after each read shows that the cut name is what gets passed on.
        page.presetMenuHandler (OrvStepLfo_PresetMenuHandler::copyId, &page);
        const auto copy = juce::parseXML (juce::SystemClipboard::getTextFromClipboard());
        ASSERT_NE (copy, nullptr) << source;
        EXPECT_EQ (copy->getStringAttribute ("presetname"), longName.substring (0, 255)) << source;
    }
}

TEST_F (StepLfoPresets, ARefusedPresetIsToldAndTheLastGoodOneStaysCurrent)
{
    page.saveChosenFile (folder.get().getChildFile ("a good"), &page);
    const auto good = page.getCurrentPresetFile();
    ASSERT_TRUE (juce::File (good).existsAsFile());
    // These names sort after "a good", so their menu ids come from looking up their paths in the
    // file list.
    const juce::File refused[] = { folder.file ("b text.orvwbnr3", "this is no preset"),
                                   folder.file ("c envelope.orvwbnr3", "<grx1/>") };
    page.getMyPresetMenu();

    for (const auto& file : refused)
    {
        // Cleared so that the message checked below comes from this load.
        hub.message.reset();
        page.presetMenuHandler (
            OrvStepLfo_PresetMenuHandler::firstFileId + page.getFileList().indexOf (file.getFullPathName()), &page);

        ASSERT_NE (hub.message, nullptr) << file.getFileName();
        EXPECT_EQ (hub.message->getText(), OrvPresetFile::loadFailedMessage) << file.getFileName();
        EXPECT_EQ (page.getCurrentPresetFile(), good) << file.getFileName();
        EXPECT_EQ (page.getPresetName(), "a good") << file.getFileName();
    }
}

TEST_F (StepLfoPresets, CopyThenPasteOnAnotherSlotGivesItTheSameValuesInOneUndoStep)
{
    const ClipboardLock clipboard;

    fillSlot();
    page.presetMenuHandler (OrvStepLfo_PresetMenuHandler::copyId, &page);
    EXPECT_TRUE (juce::SystemClipboard::getTextFromClipboard().contains ("<steplfo"));

    OrvMod2_StepLfoPanel other (2);
    hub.addAndMakeVisible (other);
    other.setBounds (0, 0, 800, 400);
    other.setAttachment (state(), 2);
    pumpMessages (30);
    const auto before = values (3);
    // Flushing before the paste and again before undo puts each state into the tree, so undo has
    // one step to revert.
    flush();

    other.presetMenuHandler (OrvStepLfo_PresetMenuHandler::pasteId, &other);
    const auto source = values (slot + 1);
    // The pasted values may land only after messages run, so the test waits until slot 3 matches.
    pumpMessagesUntil ([&] { return values (3) == source; });
    const auto pasted = values (3);
    const auto ids = presetParams (3);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_FLOAT_EQ (pasted[i], source[i]) << ids[i];

    flush();
    processor.undo();
    pumpMessagesUntil ([&] { return values (3) == before; });
    EXPECT_EQ (values (3), before) << "the paste undone in one step";
}

TEST_F (StepLfoPresets, PastingAnythingButAStepLfoTextChangesNothing)
{
    const ClipboardLock clipboard;

    fillSlot();
    const auto before = values (slot + 1);

    // A grx1 document, plain text, a cut-off step-LFO text and empty text; none of them may change
    // any of the 101 values.
    for (auto text : { "<grx1><a/><b/><c/><d/><e/></grx1>", "plain text", "<steplfo><stepwave", "" })
    {
        juce::SystemClipboard::copyTextToClipboard (text);
        page.presetMenuHandler (OrvStepLfo_PresetMenuHandler::pasteId, &page);
        pumpMessages (20);
        EXPECT_EQ (values (slot + 1), before) << text;
    }
}

TEST_F (StepLfoPresets, ValuesFromAFileAreCheckedAndMissingOnesReadAsTheTableDefaults)
{
    fillSlot();
    // A wave of 99, a NaN level, rate item 40, speed 30 and an infinite start, with the other
    // attributes left out.
    folder.file ("odd.orvwbnr3",
                 "<wobnar3><stepwave wf_wave1=\"99\" wf_step1=\"nan\"/>"
                 "<steplock/><steprate rate_mode1_step1=\"40\"/><steponoff/>"
                 "<numbsliders spd=\"30\" start=\"inf\" size=\"2\"/></wobnar3>");
    const auto level1 = level (1);
    page.getMyPresetMenu();
    ASSERT_EQ (page.getFileList().size(), 1);
    page.presetMenuHandler (OrvStepLfo_PresetMenuHandler::firstFileId, &page);
    pumpMessages (20);

    // A wave of 99 is limited to 12.
    EXPECT_EQ (wave (1), 12.0f);
    EXPECT_EQ (level (1), level1) << "a level that is not finite is skipped";
    EXPECT_EQ (param (id ("_slfo_m1_r") + "1"), 0.0f) << "an item outside the list reads as Slave";
    EXPECT_EQ (param (id ("_slfo_spd")), 17.0f) << "a speed outside the menu keeps the current one";
    // The infinite start is not taken, so the 3 set by fillSlot stays.
    EXPECT_EQ (param (id ("_slfo_start")), 3.0f);
    EXPECT_EQ (param (id ("_slfo_size")), 2.0f);
    EXPECT_EQ (param (id ("_slfo_stepratemode")), 0.0f);
    EXPECT_EQ (param (id ("_slfo_swg")), 0.5f);
    EXPECT_EQ (param (id ("_slfo_on") + "2"), 1.0f);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! page.getStepRow().getStepSlider (6).isEnabled(); }))
        << "the loaded window reaches the rows";

    // Rewritten with every part empty, so each missing control reads its default: speed 9, start
    // 0, size 15. The file list built above still points at this file.
    folder.file ("odd.orvwbnr3", "<wobnar3><stepwave/><steplock/><steprate/><steponoff/><numbsliders/></wobnar3>");
    page.presetMenuHandler (OrvStepLfo_PresetMenuHandler::firstFileId, &page);
    EXPECT_EQ (param (id ("_slfo_spd")), 9.0f);
    EXPECT_EQ (param (id ("_slfo_start")), 0.0f);
    EXPECT_EQ (param (id ("_slfo_size")), 15.0f);
}

TEST_F (StepLfoPresets, TheMenuListsEveryFolderBelowThenTheFoldersOwnFiles)
{
    folder.file ("A.orvwbnr3");
    folder.file ("b.orvwbnr3");
    folder.file ("Lead/x.orvwbnr3");
    folder.file ("Lead/Soft/y.orvwbnr3");
    folder.file ("notes.txt");

    // The fixed actions take ids 1000 to 1005 and the files follow from 1006. The subfolders and
    // their files come first, then the folder's own files A and b, and notes.txt is left out.
    const std::vector<std::string> expected { "1000 Save",
                                              "1001 Save as...",
                                              "1002 Copy to Clipboard",
                                              "1003 Paste From Clipboard",
                                              "-",
                                              "> Lead",
                                              "  1006 x",
                                              "> Soft",
                                              "  1007 y",
                                              "1008 A",
                                              "1009 b",
                                              "-",
                                              "1004 Open Preset Folder",
                                              "1005 Set Preset Folder" };
    EXPECT_EQ (describeMenu (page.getMyPresetMenu()), expected);
    // The file list holds x, y, A and b in menu order, so index 3 is b.
    EXPECT_EQ (page.getFileList()[3], folder.get().getChildFile ("b.orvwbnr3").getFullPathName());
}

TEST_F (StepLfoPresets, FolderOpeningAndChoosing)
{
    // With no folder set, opening it shows a message, and the menu lists no files.
    page.setPresetFolderPath ({});
    page.presetMenuHandler (OrvStepLfo_PresetMenuHandler::openFolderId, &page);
    EXPECT_NE (hub.message, nullptr) << "Preset folder not found.";
    EXPECT_EQ (describeMenu (page.getMyPresetMenu()).size(), 7u) << "no files listed";

    // The processor's stored folder is kept and put back once the change has been checked.
    const auto stored = processor.getStepLfoPresetFolder();
    page.presetFolderPathIsChanged (folder.get().getFullPathName());
    EXPECT_EQ (processor.getStepLfoPresetFolder(), folder.get().getFullPathName());
    page.presetFolderPathIsChanged (stored);
}

/*
 * Tests the GRX page's preset handling from end to end. The fixture writes four presets across
 * nested folders, plus one text file that is not a preset, into a temporary folder and points the
 * page at that folder. Each test then drives the page through presetMenuHandler, the arrow buttons
 * or the saveAsChosen and presetFolderChosen entry points. It checks the drawn points, the shown
 * name, the files on disk and the message left in hub. File ids run from 1006 in the order
 * getFileList gives after getMyPresetMenu has built the menu, so every test builds a menu before
 * it picks a file.
 */
#include "GrxPageFixture.h"

#include "editor/MenuItems.h"
#include "editor/OrvPresetFile.h"
#include "lookandfeel/ModStyleRules.h"
#include "pages/modulation/OrvGRX_PointTree.h"
#include "params/PluginSettingState.h"
#include "support/ClipboardLock.h"

namespace
{
// Builds an expected or written point; the break flag defaults to true, and only the tests that
// need a point without it pass false.
OrvGRX_EnvPoint point (float x, float y, bool breakFlag = true) { return { x, y, breakFlag }; }

// Writes a preset through OrvGRX_PointTree::toPresetXml, with the file's stem as the preset name
// and a fixed {0.9, 3, true} settings block, so every file differs only in its points and slot
// number.
void writePreset (const juce::File& file, const OrvGRX_PointList& points, int slotNumber = 1)
{
    // Makes Sub and Sub/Deep before anything is written into them.
    file.getParentDirectory().createDirectory();
    file.replaceWithText (
        OrvGRX_PointTree::toPresetXml (points, slotNumber, file.getFileNameWithoutExtension(), { 0.9, 3, true })
            ->toString());
}

class GrxPresetTest : public GrxPageTest
{
protected:
    // Each file gets its own y (0.1 to 0.4), so the loaded points tell which file was read. c is
    // written for slot 3 to test loading across slots. notes.txt has another extension and must
    // stay out of the menu.
    void SetUp() override
    {
        GrxPageTest::SetUp();
        writePreset (root.getChildFile ("a.orvgrx"), { point (0.1f, 0.1f) });
        writePreset (root.getChildFile ("B.orvgrx"), { point (0.2f, 0.2f) });
        writePreset (root.getChildFile ("Sub/c.orvgrx"), { point (0.3f, 0.3f) }, 3);
        writePreset (root.getChildFile ("Sub/Deep/d.orvgrx"), { point (0.4f, 0.4f) });
        root.getChildFile ("notes.txt").replaceWithText ("x");
        page->setPresetFolderPath (root.getFullPathName());
    }

    // The preset button's text can change after the call that caused it, so this waits on the
    // message loop; the tests assert on the bool it returns.
    bool showsName (const juce::String& name)
    {
        return pumpMessagesUntil ([&] { return page->getPresetPanel().getPresetButton().getButtonText() == name; });
    }

    // Runs what the message queue holds now, asynchronous dialog results among it.
    static void drainMessages()
    {
        // The flag is shared so that the queued lambda keeps it alive. callAsync queues behind the
        // messages already posted, so once the flag is set those messages have run.
        auto done = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([done] { *done = true; });
        pumpMessagesUntil ([done] { return *done; });
    }

    UniqueTempFolder folder { "kel2-grx-presets" };
    // GRADIX is not created here; the first writePreset makes it through createDirectory.
    juce::File root = folder.get().getChildFile ("GRADIX");
};
}

// Subfolders come first, each as a header at the same level followed by its own presets, then the
// root's files. a sorts before B, so case is ignored. Ids follow listing order, which makes Sub/c
// file 0 and id 1006.
TEST_F (GrxPresetTest, MenuListsSubfoldersFlatThenTheFoldersOwnPresets)
{
    const std::vector<std::string> expected { "1000 Save",
                                              "1001 Save as...",
                                              "1002 Copy to Clipboard",
                                              "1003 Paste From Clipboard",
                                              "-",
                                              "> Sub",
                                              "  1006 c",
                                              "> Deep",
                                              "  1007 d",
                                              "1008 a",
                                              "1009 B",
                                              "-",
                                              "1004 Open Preset Folder",
                                              "1005 Set Preset Folder" };
    EXPECT_EQ (describeMenu (page->getMyPresetMenu()), expected);
    EXPECT_EQ (page->getFileList()[0], root.getChildFile ("Sub/c.orvgrx").getFullPathName());
}

TEST_F (GrxPresetTest, APresetFromAnotherSlotReplacesOnlyThePointsInOneUndoStep)
{
    auto& knob = page->getFreeRateKnob();
    const auto rate = knob.getValue();
    // The comma operator calls getMyPresetMenu first, because building the menu is what fills the
    // file list; only then is the list copied.
    const auto files = (page->getMyPresetMenu(), page->getFileList());

    // 1006 is c, which was written for slot 3. Only its points are taken: the rate knob and the
    // sync button keep their values.
    page->presetMenuHandler (1006, page, files);

    EXPECT_EQ (field().getPoints(), OrvGRX_PointList { point (0.3f, 0.3f) });
    EXPECT_TRUE (showsName ("c"));
    EXPECT_EQ (knob.getValue(), rate);
    EXPECT_FALSE (page->getSyncButton().getToggleState());
    // A single undo goes back to the page's starting drawing, one point at (0, 1), so the load was
    // recorded as one step.
    undoManager().undo();
    EXPECT_EQ (field().getPoints(), OrvGRX_PointList { point (0.0f, 1.0f) });
}

TEST_F (GrxPresetTest, ArrowsWrapBothWaysAndStartFromAFileNoLongerListed)
{
    auto& next = page->getPresetPanel().getArrow (true);
    auto& previous = page->getPresetPanel().getArrow (false);
    const auto files = (page->getMyPresetMenu(), page->getFileList());
    // The list is c, d, a, B, so starting on B checks that next wraps to the front and that
    // previous wraps back to the end.
    page->presetMenuHandler (1009, page, files); // B, the last

    mouse.click (next, { 3, 3 });
    EXPECT_EQ (page->getCurrentPresetFile(), files[0]);
    mouse.click (previous, { 3, 3 });
    EXPECT_EQ (page->getCurrentPresetFile(), files[3]);

    // With B deleted, the current file is in no list. Next then gives the first file, and previous
    // from c wraps to a, files[2], because the rebuilt list holds three entries.
    juce::File (files[3]).deleteFile();
    mouse.click (next, { 3, 3 });
    EXPECT_EQ (page->getCurrentPresetFile(), files[0]) << "from a file no longer listed, > gives the first";
    mouse.click (previous, { 3, 3 });
    EXPECT_EQ (page->getCurrentPresetFile(), files[2]);
}

TEST_F (GrxPresetTest, AMenusChoiceUsesTheListThatBuiltIt)
{
    const auto files = (page->getMyPresetMenu(), page->getFileList());
    // Sub/0 sorts before c, so the rebuilt menu shifts every id by one. The assert below confirms
    // that shift happened.
    writePreset (root.getChildFile ("Sub/0.orvgrx"), { point (0.9f, 0.9f) });
    page->getMyPresetMenu();
    ASSERT_NE (page->getFileList()[0], files[0]);

    // The handler receives the older list, so 1006 still resolves to c, not to the newly listed
    // Sub/0.
    page->presetMenuHandler (1006, page, files);
    EXPECT_EQ (field().getPoints(), OrvGRX_PointList { point (0.3f, 0.3f) });
}

TEST_F (GrxPresetTest, SaveAsWritesTheAttributesAndChildrenInOrder)
{
    field().loadPoints ({ point (0.0f, 0.5f), point (0.5f, 0.25f, false) });
    page->getFreeRateKnob().setValue (0.25);

    // Saving a name without an extension adds .orvgrx; the shown name and the current file both
    // follow the new file.
    page->saveAsChosen (root.getChildFile ("bass"), page);
    const auto file = root.getChildFile ("bass.orvgrx");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (showsName ("bass"));
    EXPECT_EQ (page->getCurrentPresetFile(), file.getFullPathName());

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "grx2");
    // The attribute order is checked as well as the values, by index.
    const juce::StringArray names { "presetname", "loopspd_free", "loopspd_sync", "syncstate" };

    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ (xml->getAttributeName (i), names[i]);

    EXPECT_EQ (xml->getStringAttribute ("presetname"), "bass");
    EXPECT_EQ (xml->getDoubleAttribute ("loopspd_free"), 0.25);
    // 13 and 0 are the page's unchanged sync values; only the free rate was set above.
    EXPECT_EQ (xml->getIntAttribute ("loopspd_sync"), 13);
    EXPECT_EQ (xml->getIntAttribute ("syncstate"), 0);
    // There are two children, one per point. The second is the point built with breakFlag false,
    // so its breakflag attribute is written as "0".
    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "poinst2");
    EXPECT_EQ (xml->getChildElement (1)->getStringAttribute ("breakflag"), "0");

    // A name that already ends in the extension, in another case, is kept as given; no second
    // extension is added.
    page->saveAsChosen (root.getChildFile ("Lead.ORVGRX"), page);
    EXPECT_TRUE (root.getChildFile ("Lead.ORVGRX").existsAsFile());
}

TEST_F (GrxPresetTest, SaveAsksToOverwriteAndCancelLeavesTheFile)
{
    const auto files = (page->getMyPresetMenu(), page->getFileList());
    // 1008 is a, so Save targets files[2]. The loaded text is kept so the cancel case can compare
    // it byte for byte.
    page->presetMenuHandler (1008, page, files); // a
    const auto before = juce::File (files[2]).loadFileAsString();
    field().loadPoints ({ point (0.6f, 0.6f) });

    // Cancel (0) runs before confirm (1), so the cancel check still sees the file as it was
    // loaded.
    for (const auto answer : { 0, 1 })
    {
        page->presetMenuHandler (OrvGRX_PresetMenuHandler::saveId, page, files);
        auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getAlertType(), juce::MessageBoxIconType::QuestionIcon);
        EXPECT_EQ (box->getNumButtons(), 2);
        // The dialog's result arrives asynchronously, so the queue is drained before the file is
        // read.
        box->exitModalState (answer);
        drainMessages();

        const auto drawing = OrvGRX_PointTree::fromFile (juce::File (files[2]));
        ASSERT_TRUE (drawing.has_value());
        if (answer == 0)
            EXPECT_EQ (juce::File (files[2]).loadFileAsString(), before);
        else
            EXPECT_EQ (drawing->points, OrvGRX_PointList { point (0.6f, 0.6f) });
    }
}

TEST_F (GrxPresetTest, CopyAndPasteCarryTheDrawingToAnotherSlot)
{
    // Held for the whole test, which writes to the system clipboard.
    const ClipboardLock clipboard;

    auto* second = makePage (3, { 0, 300, 600, 300 });
    field().loadPoints ({ point (0.0f, 0.3f), point (0.4f, 0.1f, false), point (0.8f, 0.6f) });
    // The name is set on the second page to show that a paste carries only the drawing.
    second->getPresetNameValue() = "mine";

    page->presetMenuHandler (OrvGRX_PresetMenuHandler::copyId, page, {});
    second->presetMenuHandler (OrvGRX_PresetMenuHandler::pasteId, second, {});

    EXPECT_EQ (field (second).getPoints(), field().getPoints());
    EXPECT_EQ (second->getPresetNameValue().toString(), "mine");

    // Clipboard XML with a DOCTYPE entity declaration is refused: the second page keeps the points
    // from the earlier paste.
    juce::SystemClipboard::copyTextToClipboard (
        "<!DOCTYPE a [<!ENTITY b \"c\">]><grx1><p xfactor=\"0.5\" yfactor=\"0.5\"/></grx1>");
    second->presetMenuHandler (OrvGRX_PresetMenuHandler::pasteId, second, {});
    EXPECT_EQ (field (second).getPoints(), field().getPoints());
}

TEST_F (GrxPresetTest, MissingFolderAndFailedSaveAreToldAndTheChosenFolderIsSaved)
{
    // Returns an empty string when nothing was told, so each case below resets hub.message first.
    const auto told = [this] { return hub.message != nullptr ? hub.message->getText() : juce::String(); };

    // An empty path and a path to a missing folder give the same message, both for opening the
    // folder and for Save as.
    page->setPresetFolderPath ({});
    page->presetMenuHandler (OrvGRX_PresetMenuHandler::openFolderId, page, {});
    EXPECT_EQ (told(), "Preset folder not found.");

    hub.message.reset();
    page->setPresetFolderPath (root.getChildFile ("gone").getFullPathName());
    page->presetMenuHandler (OrvGRX_PresetMenuHandler::openFolderId, page, {});
    EXPECT_EQ (told(), "Preset folder not found.");

    hub.message.reset();
    page->setPresetFolderPath ({});
    page->presetMenuHandler (OrvGRX_PresetMenuHandler::saveAsId, page, {});
    EXPECT_EQ (told(), "Preset folder not found.");

    hub.message.reset();
    // notes.txt is a file, so no folder can be made under it. The save fails, it is reported, and
    // no current file is set.
    page->saveAsChosen (root.getChildFile ("notes.txt/bass"), page);
    EXPECT_EQ (told(), OrvPresetFile::saveFailedMessage) << "a folder where a file is cannot be made";
    EXPECT_TRUE (page->getCurrentPresetFile().isEmpty());

    hub.message.reset();
    // A folder that does not exist is created, and the save reports nothing.
    page->saveAsChosen (root.getChildFile ("missing/bass"), page);
    EXPECT_TRUE (root.getChildFile ("missing/bass.orvgrx").existsAsFile()) << "a missing folder is made";
    EXPECT_EQ (hub.message, nullptr);

    // The chosen folder goes to the processor and also into the settings file under
    // XDG_CONFIG_HOME, under the key presetLocation_grx2.
    page->presetFolderChosen (root);
    EXPECT_EQ (processor.getGrxPresetFolder(), root.getFullPathName());
    const auto settings = juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}))
                              .getChildFile ("ORV-Darurer/ORV-KEL2.ini");
    EXPECT_TRUE (settings.loadFileAsString().contains ("presetLocation_grx2"));
    EXPECT_TRUE (settings.loadFileAsString().contains (root.getFullPathName()));
}

// A name of megabytes froze the window as it was drawn and went into every later session.
TEST_F (GrxPresetTest, APresetNameIsCutWhereThePresetIsRead)
{
    // 200000 repeats of a five-character word make a name of one million characters.
    const auto longName = juce::String::repeatedString ("long ", 200000);
    const auto file = root.getChildFile ("long.orvgrx");
    file.replaceWithText (
        OrvGRX_PointTree::toPresetXml ({ point (0.5f, 0.5f) }, 2, longName, { 0.9, 3, true })->toString());

    const auto files = (page->getMyPresetMenu(), page->getFileList());
    // The file's id is firstFileId plus its index in the list that this menu built.
    page->presetMenuHandler (OrvGRX_PresetMenuHandler::firstFileId + files.indexOf (file.getFullPathName()), page,
                             files);

    EXPECT_EQ (field().getPoints(), OrvGRX_PointList { point (0.5f, 0.5f) });
    // Only the first 255 characters are kept, on the page and again in the slot tree after
    // updateValueTree.
    EXPECT_EQ (page->getPresetNameValue().toString(), longName.substring (0, 255));
    page->updateValueTree();
    EXPECT_EQ (slotTree()["presetname"].toString(), longName.substring (0, 255));
}

TEST_F (GrxPresetTest, ARefusedPresetIsToldAndTheLastGoodOneStaysCurrent)
{
    // The first file is plain text. The second is XML with a DOCTYPE entity that the preset name
    // refers to.
    root.getChildFile ("b0 text.orvgrx").replaceWithText ("this is no preset");
    root.getChildFile ("b1 dtd.orvgrx").replaceWithText ("<!DOCTYPE a [<!ENTITY b \"c\">]><grx1 presetname=\"&b;\"/>");
    const auto files = (page->getMyPresetMenu(), page->getFileList());
    const auto good = files.indexOf (root.getChildFile ("a.orvgrx").getFullPathName());

    for (const auto* refused : { "b0 text.orvgrx", "b1 dtd.orvgrx" })
    {
        // The good file is reloaded each round, so each refusal starts from a, with a's points and
        // name.
        page->presetMenuHandler (OrvGRX_PresetMenuHandler::firstFileId + good, page, files);
        hub.message.reset();

        page->presetMenuHandler (OrvGRX_PresetMenuHandler::firstFileId
                                     + files.indexOf (root.getChildFile (refused).getFullPathName()),
                                 page, files);

        ASSERT_NE (hub.message, nullptr) << refused;
        EXPECT_EQ (hub.message->getText(), OrvPresetFile::loadFailedMessage) << refused;
        EXPECT_EQ (page->getCurrentPresetFile(), files[good]) << refused;
        EXPECT_EQ (field().getPoints(), OrvGRX_PointList { point (0.1f, 0.1f) }) << refused;
        EXPECT_TRUE (showsName ("a")) << refused;
    }
}

TEST_F (GrxPresetTest, TheOverwriteQuestionClosesWithItsPage)
{
    const auto files = (page->getMyPresetMenu(), page->getFileList());
    page->presetMenuHandler (OrvGRX_PresetMenuHandler::firstFileId, page, files);
    page->presetMenuHandler (OrvGRX_PresetMenuHandler::saveId, page, files);
    ASSERT_NE (dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()), nullptr);

    // Destroying the pages while the question is open must close it: no modal component stays, and
    // no alert window is left on the desktop.
    pages.clear();

    EXPECT_TRUE (pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));

    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        EXPECT_EQ (dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)), nullptr);
}

// The slot's tree goes into sessions, session presets and copied states: the user's folders stay out of it.
TEST_F (GrxPresetTest, TheSlotsTreeCarriesNoPresetPath)
{
    // Both a load and a Save as happen, each followed by updateValueTree, so either one could have
    // put a path into the tree.
    const auto files = (page->getMyPresetMenu(), page->getFileList());
    page->presetMenuHandler (OrvGRX_PresetMenuHandler::firstFileId, page, files);
    page->updateValueTree();
    page->saveAsChosen (root.getChildFile ("Saved"), page);
    page->updateValueTree();
    ASSERT_TRUE (page->getCurrentPresetFile().isNotEmpty());

    // The property is present but empty.
    EXPECT_TRUE (slotTree().hasProperty ("loadedpresetpath"));
    EXPECT_EQ (slotTree()["loadedpresetpath"].toString(), "");

    juce::String state;
    // The processor's full state text must not contain the folder path either.
    processor.getStateAsText (state);
    EXPECT_FALSE (state.contains (root.getFullPathName()));
}

TEST_F (GrxPageTest, SyncShowsTheDivisionListAndHidesTheKnob)
{
    // This runs on the plain GrxPageTest fixture, with no preset files.
    auto& box = page->getLoopSpeedBox();
    auto& knob = page->getFreeRateKnob();
    // 28 divisions from 1/64 to 32/1, with item ids starting at 1, so index 27 has id 28.
    ASSERT_EQ (box.getNumItems(), 28);
    EXPECT_EQ (box.getItemText (0), "1/64");
    EXPECT_EQ (box.getItemText (27), "32/1");
    EXPECT_EQ (box.getItemId (27), 28);
    EXPECT_EQ (ModStyleRules::numbBox2Text (knob.getName(), 0.5, 20).text, "0.316 Hz");
    EXPECT_TRUE (knob.isVisible());
    EXPECT_FALSE (box.isVisible());

    // The sync switch swaps which control is visible, whether it is clicked or the host writes the
    // parameter.
    mouse.click (page->getSyncButton(), { 3, 3 });
    auto* sync = processor.getValueTreeState()->getParameter ("mod2_gradix_sync");
    EXPECT_EQ (sync->getValue(), 1.0f);
    EXPECT_TRUE (box.isVisible());
    EXPECT_FALSE (knob.isVisible());

    sync->setValueNotifyingHost (0.0f);
    EXPECT_FALSE (box.isVisible());
    EXPECT_TRUE (knob.isVisible());

    auto* rate = processor.getValueTreeState()->getParameter ("mod2_gradix_srate");
    // The rate parameter at 1.0 selects the last division, 32/1.
    rate->setValueNotifyingHost (1.0f);
    EXPECT_EQ (box.getText(), "32/1");
}

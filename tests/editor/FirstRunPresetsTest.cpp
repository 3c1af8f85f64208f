/*
 * Checks preset saving on a first run, where the home holds no settings or preset folders. For the
 * session, envelope and step-LFO presets, saving as "Lead" in the start folder must create that
 * folder, write the file with its kind's extension, and make it the only entry in that kind's
 * preset menu. The fixture builds the processor, an EditorTestHub on it, and both modulation pages
 * as the hub's children.
 */
#include "editor/EditorTestHub.h"
#include "editor/OrvMainMenuHandler.h"
#include "editor/OrvPresetActions.h"
#include "editor/OrvPresetFile.h"
#include "pages/modulation/OrvMod2_GrxPanel.h"
#include "pages/modulation/OrvMod2_StepLfoPanel.h"
#include "support/PrivateHome.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// A fresh install: the plug-in starts in a home with no settings and no preset folders.
class FirstRunPresets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each page becomes a visible 800 by 400 child of the hub. It is then attached to slot 0
        // of the processor's value tree state and pointed at its kind's preset folder.
        for (auto* page :
             { static_cast<juce::Component*> (&envelopePage), static_cast<juce::Component*> (&stepLfoPage) })
        {
            hub.addAndMakeVisible (page);
            page->setBounds (0, 0, 800, 400);
        }

        envelopePage.setAttachment (*processor.getValueTreeState(), 0);
        envelopePage.setPresetFolderPath (processor.getGrxPresetFolder());
        stepLfoPage.setAttachment (*processor.getValueTreeState(), 0);
        stepLfoPage.setPresetFolderPath (processor.getStepLfoPresetFolder());
    }

    // The home is declared first, so it exists before the processor is built and is destroyed
    // after everything else.
    PrivateHome home;
    Vuvedo2AudioProcessor processor;
    EditorTestHub hub { 1000, 600, &processor };
    // The envelope page works on the point tree of GrxData slot 0.
    OrvMod2_GrxPanel envelopePage { processor.getGrxData (0).pointTree, 0 };
    OrvMod2_StepLfoPanel stepLfoPage { 0 };
};

struct SavedAndListed
{
    juce::File startFolder, saved;
    juce::StringArray listed;
};
}

// What the chooser gives when the musician types "Lead" in the folder it opened at.
TEST_F (FirstRunPresets, SaveAsLeadInTheStartFolderWritesThePresetAndTheMenuListsIt)
{
    const std::pair<const char*, std::function<SavedAndListed()>> kinds[] = {
        { "session preset",
          [&]
          {
              const auto start = OrvPresetActions::saveAsStartFolder (processor);
              // archiveForChosenFile turns the typed name Lead into the archive file that is
              // written.
              const auto archive = OrvPresetFile::archiveForChosenFile (start.getChildFile ("Lead"));
              EXPECT_TRUE (OrvPresetActions::savePresetTo (processor, archive));

              OrvMainMenuHandler menu;
              // Building the session preset menu from the preset folder fills the path list the
              // test reads.
              menu.getMyPresetPopupMenu (processor.getPresetFolderValue().toString(), {});
              return SavedAndListed { start, archive, menu.getPresetPaths() };
          } },
        { "envelope preset",
          [&]
          {
              const juce::File start (envelopePage.getPresetFolder());
              envelopePage.saveAsChosen (start.getChildFile ("Lead"), &envelopePage);
              envelopePage.getMyPresetMenu();
              return SavedAndListed { start, start.getChildFile ("Lead.orvgrx"), envelopePage.getFileList() };
          } },
        { "step-LFO preset",
          [&]
          {
              const juce::File start (stepLfoPage.getPresetFolder());
              stepLfoPage.saveChosenFile (start.getChildFile ("Lead"), &stepLfoPage);
              stepLfoPage.getMyPresetMenu();
              return SavedAndListed { start, start.getChildFile ("Lead.orvwbnr3"), stepLfoPage.getFileList() };
          } },
    };

    for (const auto& [kind, saveAsLead] : kinds)
    {
        const auto result = saveAsLead();
        EXPECT_TRUE (result.startFolder.isDirectory()) << kind << ": the chooser and Open Preset Folder find it";
        EXPECT_TRUE (result.saved.existsAsFile()) << kind;
        // Joined with newlines, the list must equal the single saved path, so exactly one file is
        // listed.
        EXPECT_EQ (result.listed.joinIntoString ("\n"), result.saved.getFullPathName()) << kind;
    }

    // No save may have opened a message through the hub.
    EXPECT_EQ (hub.message, nullptr) << "no message on a save that worked";
}

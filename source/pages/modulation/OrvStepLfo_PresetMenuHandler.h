#pragma once

#include "lookandfeel/OrvMod2_CLAF_FlatMenu.h"
#include "pages/modulation/OrvStepLfo_ControlPanel.h"
#include "pages/modulation/OrvStepLfo_StepPanel.h"
#include "pages/modulation/OrvStepLfo_StepRatePanel.h"
#include "pages/modulation/OrvStepLfo_StepToggleRow.h"
#include "pages/OrvPresetPageMenu.h"

// The step-LFO presets of one page: the menu, saving and loading ".orvwbnr3" files, the clipboard and the
// preset folder. It owns the page's four step rows and its control row, whose trees make a preset.
class OrvStepLfo_PresetMenuHandler : public OrvPresetPageMenu
{
public:
    OrvStepLfo_PresetMenuHandler();
    virtual ~OrvStepLfo_PresetMenuHandler();

    virtual void presetFolderPathIsChanged (const juce::String&) {}
    virtual void openPresetFolderNotFoundWndw() {}

    juce::PopupMenu getMyPresetMenu();
    void presetMenuHandler (int id, juce::Component* page);
    void presetSaveHandler (const int& id, juce::Component* page);
    void getStateAsString (juce::String& text, const juce::String&);
    juce::File getFileForLoadingPreset (const int& position, juce::String& path);
    void presetLoadHandler (const int& position, juce::Component* page);

    // Gives the children at positions 0..4 to the five parts as one undo step; the root's "presetname",
    // cut as the session's preset name is, becomes the preset name.
    void applyDocument (const juce::ValueTree& document, juce::Component* page);

    // What Save As does with the file its chooser returned: the extension added when missing, the question
    // asked when that makes the name of another existing file.
    void saveChosenFile (const juce::File& chosen, juce::Component* page);

    // Writes the document to the file as a whole or not at all; false when it could not be written.
    bool writeDocument (const juce::File& file, bool withName);

    const juce::String& getPresetFolder() const noexcept { return presetFolder; }
    const juce::String& getCurrentPresetFile() const noexcept { return currentPresetFile; }
    const juce::String& getLastSaveFolder() const noexcept { return lastSaveFolder; }
    const juce::StringArray& getFileList() const noexcept { return fileList; }
    juce::String getPresetName() const { return presetName.toString(); }

protected:
    // After a load or a paste has reached the parts.
    virtual void stateApplied() {}

    juce::SharedResourcePointer<OrvMod2_CLAF_FlatMenu> menuStyle;
    juce::String presetFolder { "/Library/Audio/Presets/ORV-Darurer/ORV-Wobnar3" };
    juce::String currentPresetFile;
    juce::String lastSaveFolder;
    juce::StringArray fileList;
    juce::Value presetName;

    OrvStepLfo_StepPanel stepPanel { 0 };
    OrvStepLfo_LockButtonPanel lockPanel;
    OrvStepLfo_StepRatePanel ratePanel;
    OrvStepLfo_StepOnOffPanel onOffPanel;
    OrvStepLfo_ControlPanel controlPanel;

    std::unique_ptr<juce::FileChooser> fileChooser;
    OverwriteQuestion overwriteQuestion;

private:
    juce::ValueTree makeDocument (const juce::Identifier& root);
    void saveAs (juce::Component* page);
    void askAndOverwrite (const juce::File& file, juce::Component* page, bool withName);
    void finishSaveAs (const juce::File& file, juce::Component* page);
    void showMessage (juce::Component* page, const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE (OrvStepLfo_PresetMenuHandler)
};

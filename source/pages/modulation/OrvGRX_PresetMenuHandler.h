#pragma once

#include "editor/OrvComboBox.h"
#include "lookandfeel/OrvMod2_CLAF_FlatMenu.h"
#include "lookandfeel/OrvMod2_CLAF_NumberBoxes.h"
#include "lookandfeel/OrvMod2_CLAF_WaveButtons.h"
#include "pages/modulation/OrvGRX_EnvPanel.h"
#include "pages/modulation/OrvGRX_PresetPanel.h"
#include "pages/OrvPresetPageMenu.h"

// The envelope's presets (".orvgrx" files in the envelope preset folder) and its clipboard form, with the
// widgets of the page that shows them: the preset menu, Save and Save As, loading from the listed files
// and the arrows, copy and paste of the drawing, and the preset folder.
class OrvGRX_PresetMenuHandler : public OrvPresetPageMenu
{
public:
    static constexpr const char* extension = ".orvgrx";

    OrvGRX_PresetMenuHandler();
    virtual ~OrvGRX_PresetMenuHandler();

    virtual void presetFolderPathIsChanged (juce::String) {}
    virtual void openPresetFolderNotFoundWndw() {}
    virtual void showPresetMessage (const juce::String&) {}

    // Rebuilds the file list: ids from firstFileId name its positions.
    juce::PopupMenu getMyPresetMenu();

    // A menu choice, with the file list of the menu it was made in.
    void presetMenuHandler (int id, juce::Component* page, const juce::StringArray& files);
    void presetSaveHandler (int id, juce::Component* page);
    void presetLoadHandler (int position, const juce::StringArray& files);
    juce::File getFileForLoadingPreset (int position, const juce::StringArray& files, juce::String& path);

    // The file-list position an arrow loads (see the page's arrows).
    int presetSelectArrow (bool next, const juce::String& currentFile);

    // What the choosers hand back.
    void saveAsChosen (const juce::File& chosen, juce::Component* page);
    void presetFolderChosen (const juce::File& chosen);

    const juce::String& getPresetFolder() const noexcept { return presetFolder; }
    const juce::String& getCurrentPresetFile() const noexcept { return currentPresetFile; }
    const juce::StringArray& getFileList() const noexcept { return fileList; }
    juce::Value& getPresetNameValue() noexcept { return presetName; }

protected:
    juce::SharedResourcePointer<OrvMod2_CLAF_FlatMenu> flatMenuStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_NumbBoxSlider2> knobStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_FlatButton> flatButtonStyle;

    OrvGRX_EnvPanel envPanel;
    OrvGRX_PresetPanel presetPanel;
    OrvComboBox loopSpeedBox;
    juce::Slider freeRateKnob;
    juce::TextButton syncButton { "Sync" };

    // The settings' folder, which the page is given; none until then.
    juce::String presetFolder;
    juce::String currentPresetFile;
    juce::String lastSaveFolder;
    juce::StringArray fileList;
    juce::Value presetName;
    std::unique_ptr<juce::FileChooser> fileChooser;
    OverwriteQuestion overwriteQuestion;

private:
    // Writes the drawing and the loop speed to the file atomically; a failure is told to the user.
    bool writePresetFile (const juce::File& file, const juce::String& name);

    JUCE_DECLARE_WEAK_REFERENCEABLE (OrvGRX_PresetMenuHandler)
    JUCE_DECLARE_NON_COPYABLE (OrvGRX_PresetMenuHandler)
};

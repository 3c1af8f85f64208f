#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include "params/OrvLockedValueSource.h"

#include <atomic>

// What belongs to the user's installation rather than to a session (the settings file with the preset folders,
// the editor's scale options and the MIDI input key map), beside the preset and state-load values that the
// processor, the state reader and writer and the editor share while the processor lives.
class PluginSettingState : public juce::ValueTree::Listener
{
public:
    PluginSettingState();
    ~PluginSettingState() override;

    // Reads the settings file once, at start-up, then saves on every change of the key map. Makes the default
    // preset folders that are in use when they are missing.
    void getSettingFile();

    // Writes every key and saves the file when some text changed; does nothing before getSettingFile.
    void updateAndSaveSettingFile();

    // Remembers the size only when the width changes; never saves.
    void setLastWidthHeight (juce::Point<int> newWidthHeight);
    void setScaleFactor (float newScaleFactor);
    void setRightCornerResizeState (bool shouldUseCornerResizer);
    void setWidthModeState (bool shouldUseWideMode);

    void presetIsTweaked();

    // The full path of the preset file last loaded or saved; the host's state calls read it on their own threads.
    juce::String getCurrentPresetPath() const;
    void setCurrentPresetPath (const juce::String& path);

    // The stored value as it is, which may name no key: see keyFromMapValue.
    int getMidiTriggerTrigNote() const;

    // The key-map values are MIDI notes 0..127; anything else (128 for "----", 129 for "off", or a value
    // edited into the settings file) assigns no key and gives -1.
    static int keyFromMapValue (int mapValue) noexcept;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    // New values referring to the preset name (shown by the menu bar) and the preset folder.
    juce::Value getPresetNameValue() const { return presetNameValue; }
    juce::Value getPresetFolderValue() const { return presetFolderValue; }

    juce::String getLastSaveAsFolder() const { return lastSaveAsFolder; }
    void setLastSaveAsFolder (const juce::String& folder) { lastSaveAsFolder = folder; }

    juce::String getStepLfoPresetFolder() const { return stepLfoPresetFolder; }
    // Kept in memory only; updateAndSaveSettingFile writes it.
    void setStepLfoPresetFolder (const juce::String& folder) { stepLfoPresetFolder = folder; }
    juce::String getGrxPresetFolder() const { return grxPresetFolder; }
    // Kept in memory only; updateAndSaveSettingFile writes it.
    void setGrxPresetFolder (const juce::String& folder) { grxPresetFolder = folder; }
    bool getOpenGlOnOff() const noexcept { return openGlOnOff; }
    juce::Point<int> getLastWidthHeight() const noexcept { return lastWidthHeight; }
    float getScaleFactor() const noexcept { return scaleFactor; }
    bool getRightCornerResizeState() const noexcept { return rightCornerResizeState; }
    bool getWidthModeState() const noexcept { return widthModeState; }

    // Whether the settings column showed the recorder panel last; kept while the processor lives, never saved.
    bool getRecorderPanelState() const noexcept { return recorderPanelShown; }
    void setRecorderPanelState (bool shown) noexcept { recorderPanelShown = shown; }
    const juce::String& getStateRootTag() const noexcept { return stateRootTag; }
    bool isFirstStateLoad() const noexcept { return firstStateLoad.load(); }

    // A handle on the key-map tree "MidiMapState".
    juce::ValueTree getMidiMapTree() const { return midiMapTree; }

protected:
    juce::ApplicationProperties appProperties;
    bool openGlOnOff = false;
    juce::String lastSaveAsFolder;
    // Read and written by the host's state calls on their own threads as well as by the editor.
    juce::Value presetNameValue { OrvLockedValueSource::makeValue ("Preset") };
    juce::Value presetFolderValue { juce::var (juce::String()) };
    juce::String stepLfoPresetFolder;
    juce::String grxPresetFolder;
    juce::Point<int> lastWidthHeight;
    juce::Point<int> defaultWidthHeight { 838, 497 };
    float scaleFactor = 1.0f;
    bool rightCornerResizeState = true;
    bool widthModeState = false;
    juce::String stateRootTag { "VUVEDO2" };
    std::atomic<bool> firstStateLoad { true };
    std::atomic<bool> stateLoading { false };
    juce::ValueTree midiMapTree { "MidiMapState" };
    bool recorderPanelShown = false;

private:
    juce::CriticalSection presetPathLock;
    juce::String currentPresetPath;

    JUCE_DECLARE_NON_COPYABLE (PluginSettingState)
};

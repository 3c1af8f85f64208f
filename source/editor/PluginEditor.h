/*
 * Declares the editor a host opens for the processor. It is one JUCE editor that is also a
 * multi-timer with four numbered timers, a file drop target, the handler of the plug-in and preset
 * menus, and the hub of services the pages call. createEditor passes it the processor and objects
 * the processor keeps. The two it stores, scaleHandler and audioProcessor, are held as references,
 * so both must outlive the editor. Getters expose the main panel, the MIDI map panel and its
 * window, the message window, the tooltip line and the info icon.
 */
#pragma once

#include "editor/MyDocumentWindow.h"
#include "editor/OrvEditorHub.h"
#include "editor/OrvMainMenuHandler.h"
#include "editor/OrvMessageWindow.h"
#include "editor/OrvSystemOpener.h"
#include "editor/TooltipComponent.h"
#include "editor/VuvEDO2_MainPanel.h"
#include "editor/VuvEDO2_MidiMapPanel.h"
#include "lookandfeel/OrvCLAF_InfoSvgLabel.h"
#include "lookandfeel/OrvCLAF_TextLabels.h"

#include <juce_audio_processors/juce_audio_processors.h>

// These only need declaring here, because this header uses them by reference alone;
// PluginProcessor_Editor.cpp includes the full processor header.
class MidiRecData;
class OrvRootScaleHandler;
class Vuvedo2AudioProcessor;

// The plug-in's window: the main panel above a status bar, the MIDI map window and the message overlay.
// It holds no musical state, so a host may build and destroy it any number of times; the panels inside
// reach the processor only through its services.
class Vuvedo2AudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::MultiTimer,
                                    public juce::FileDragAndDropTarget,
                                    public OrvMainMenuHandler,
                                    public OrvEditorHub
{
public:
    // Each id drives its own MultiTimer timer with its own period, and timerCallback receives the
    // id that fired.
    enum TimerIds
    {
        noteNamePollTimer = 0,
        presetLoadedTimer = 1,
        resizedTimer = 2,
        midiThruTimer = 3
    };

    static constexpr int noteNamePollMs = 500;
    static constexpr int fastNoteNamePollMs = 50;
    static constexpr int presetLoadedMs = 50;
    static constexpr int resizedMs = 300;
    static constexpr int openedMidiThruMs = 100;
    static constexpr int presetChosenMidiThruMs = 200;

    // keyMapTree is a ValueTree, a reference-counted handle, so the copy taken by value still
    // refers to the same tree; createEditor passes the processor's midiMapTree here.
    Vuvedo2AudioProcessorEditor (Vuvedo2AudioProcessor& processor, OrvRootScaleHandler& scaleHandler,
                                 juce::Value& transposerNote, juce::ValueTree keyMapTree, MidiRecData& recorder);
    ~Vuvedo2AudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds();
    void timerCallback (int timerId) override;
    void parentHierarchyChanged() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // Plug-in menu, preset menu and Save buttons.
    void menuItemSelected (int id) override;
    void openPluginMenu (juce::Button* menuButton);
    void openPresetMenu (juce::Button* presetButton);
    void presetArrow (int direction);
    void savePreset (const int& mode);
    void loadMyPreset (int id);
    void loadPresetWithFile (const juce::File& file);

    // Services to the pages.
    juce::Value getBlkPosSrc() override;
    juce::Value getBcPosSrc() override;
    void openMidiMapWndw() override;
    void closeMidiMapWndw() override;
    void closeMessageWndw() override;
    void openPresetFolderNotFoundWndw() override;
    void showMessage (const juce::String& text) override;
    void showBlkSnapCopyPastePopMenu (int block, int pattern, juce::TextButton& button) override;
    void showBcSnapCopyPastePopMenu (int pattern, juce::TextButton& button) override;
    void blkParamRndRst (int block, int row, int reset) override;
    void bcRndRst (int mode) override;
    void bcRotate (int direction) override;
    void blkRotate (int block, int direction) override;
    void triggerUndoRedo (int which) override;
    juce::File writeRecordedTakeFile() override;
    void setMidiBcOn (bool on) override;
    OrvParamBase& getParamBase() override;
    PluginSettingState& getSettingState() override;
    GrxData& getGrxData (int slot) override;
    juce::Value getModDisplaySrc (int slot, int which) override;
    void mainTabIndexIsChanged (int tabIndex);
    void setMwToMslider (bool on);
    void setMidiThru (bool on);

    // VuvEDO2_MainPanel asks this when it picks the layout of its top strip.
    bool isWideMode() const noexcept;

    VuvEDO2_MainPanel& getMainPanel() noexcept { return *mainPanel; }
    MyDocumentWindow& getMidiMapWindow() noexcept { return midiMapWindow; }
    VuvEDO2_MidiMapPanel& getMidiMapPanel() noexcept { return midiMapPanel; }
    // Null whenever messageWindow holds nothing, since this returns the unique_ptr's raw pointer.
    OrvMessageWindow* getMessageWindow() noexcept { return messageWindow.get(); }
    TooltipComponent& getTooltipLine() noexcept { return tooltipLine; }
    juce::Label& getInfoIcon() noexcept { return infoIcon; }
    float getAspectRatio() const noexcept { return aspectRatio; }

private:
    void applyWidthMode();
    void runEditStep (const std::function<void()>& edit);
    void onDisplayRefresh();
    void pollNoteNames();
    void reloadEnvelopesAfterStateLoad();
    void saveAs();
    void writePresetAs (const juce::File& archive);

    // Each SharedResourcePointer shares one instance of its type with every other holder; the
    // first holder creates it and the last one deletes it.
    juce::SharedResourcePointer<OrvCLAF_Base> baseLookAndFeel;
    juce::SharedResourcePointer<OrvCLAF_InfoSvgLabel> infoStyle;
    juce::SharedResourcePointer<OrvCLAF_TooltipLabel> tooltipStyle;
    juce::SharedResourcePointer<VuvEDO2_Theme> theme;
    juce::Rectangle<int> localArea, mainArea, bottomBar, infoArea, tooltipArea;
    juce::Rectangle<float> localAreaF;
    std::unique_ptr<VuvEDO2_MainPanel> mainPanel;
    juce::Label infoIcon;
    int baseWidth = 960, baseHeight = 605;
    // Equal to baseWidth / baseHeight at these defaults: 960 / 605 is about 1.587.
    float aspectRatio = 960.0f / 605.0f;
    OrvRootScaleHandler& scaleHandler;
    bool firstPoll = false;
    // With no provider, TooltipComponent::getTipFor falls back to each control's own TooltipClient
    // tooltip.
    TooltipComponent tooltipLine { nullptr };
    MyDocumentWindow midiMapWindow { "Midi Input Map", juce::Colours::black, juce::DocumentWindow::closeButton, false };
    VuvEDO2_MidiMapPanel midiMapPanel;
    std::unique_ptr<OrvMessageWindow> messageWindow;
    // Members are initialised in declaration order, so this reference is bound after mainPanel,
    // midiMapPanel and messageWindow; initialisers of those members must not read it.
    Vuvedo2AudioProcessor& audioProcessor;
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::unique_ptr<juce::FileChooser> presetFolderChooser;
    OrvSystemOpener opener;
    int seenStateLoads = 0;
    // While the window refreshes, timer 0 rides the refresh at the period it was last started with.
    int refreshPollMs = 0;
    juce::uint32 lastRefreshPollMs = 0;
    // Declared last, so it is destroyed first and refresh callbacks stop before any other member
    // is destroyed.
    juce::VBlankAttachment displayRefresh;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vuvedo2AudioProcessorEditor)
};

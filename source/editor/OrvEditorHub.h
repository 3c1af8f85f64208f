#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class GrxData;
class OrvParamBase;
class PluginSettingState;

// What the panels and windows inside the editor call on it. The editor implements it; a panel finds it by
// walking up its parent chain, and does nothing when it finds none. Pages include this, never the editor's
// own header, so that the window can include the pages without a circle.
class OrvEditorHub
{
public:
    virtual ~OrvEditorHub() = default;

    // Block and pattern numbers are 0-based in every argument.
    virtual juce::Value getBlkPosSrc() = 0;
    virtual juce::Value getBcPosSrc() = 0;
    virtual void openMidiMapWndw() = 0;
    virtual void closeMidiMapWndw() = 0;
    virtual void closeMessageWndw() = 0;
    virtual void openPresetFolderNotFoundWndw() = 0;
    virtual void showMessage (const juce::String& text) = 0;
    virtual void showBlkSnapCopyPastePopMenu (int block, int pattern, juce::TextButton& button) = 0;
    virtual void showBcSnapCopyPastePopMenu (int pattern, juce::TextButton& button) = 0;
    virtual void blkParamRndRst (int block, int row, int reset) = 0;
    virtual void bcRndRst (int mode) = 0;
    virtual void bcRotate (int direction) = 0;
    virtual void blkRotate (int block, int direction) = 0;
    virtual void triggerUndoRedo (int which) = 0;
    // The switch that lets MIDI notes change the chainer snapshot, handed to the processor's key handling.
    virtual void setMidiBcOn (bool on) = 0;

    // Writes the recorder's finished take (the track name alone when none waits) as a MIDI file in the
    // plug-in's own folder; an invalid file when it could not be written.
    virtual juce::File writeRecordedTakeFile() = 0;

    // What the modulator pages reach of the processor: the parameter base (edit operations, "uistate",
    // undo transactions), the settings base (preset folders), a slot's envelope model and its display values.
    virtual OrvParamBase& getParamBase() = 0;
    virtual PluginSettingState& getSettingState() = 0;
    virtual GrxData& getGrxData (int slot) = 0;
    virtual juce::Value getModDisplaySrc (int slot, int which) = 0;

    // The nearest ancestor of the component that is the editor, or nullptr.
    static juce::Component* findEditor (const juce::Component& component);
    static OrvEditorHub* findHub (const juce::Component& component);
};

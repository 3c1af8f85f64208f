#pragma once

#include "editor/OrvEditorHub.h"
#include "editor/OrvMessageWindow.h"
#include "processor/PluginProcessor.h"

// Stands in for the editor: a component that answers the hub's calls as the editor does, logging each
// service call ("blkParamRndRst 2 3 1") so that a test can read what a page asked for. The services that
// reach the processor need one; a hub made without it must not be asked for them.
class EditorTestHub : public juce::Component, public OrvEditorHub
{
public:
    EditorTestHub (int width, int height, Vuvedo2AudioProcessor* processorToUse = nullptr)
        : processor (processorToUse)
    {
        setSize (width, height);
    }

    juce::Value getBlkPosSrc() override { return processor != nullptr ? processor->getBlkPosValue() : blkPos; }
    juce::Value getBcPosSrc() override { return processor != nullptr ? processor->getBcPosValue() : bcPos; }
    void openMidiMapWndw() override { log.add ("openMidiMapWndw"); }
    void closeMidiMapWndw() override { log.add ("closeMidiMapWndw"); }
    void showMessage (const juce::String& text) override { OrvMessageWindow::show (*this, message, text, *theme); }
    void closeMessageWndw() override { OrvMessageWindow::close (message.get()); }
    void openPresetFolderNotFoundWndw() override { showMessage ("Preset folder not found."); }

    void showBlkSnapCopyPastePopMenu (int block, int pattern, juce::TextButton&) override
    {
        log.add ("showBlkSnapCopyPastePopMenu " + juce::String (block) + " " + juce::String (pattern));
    }

    void showBcSnapCopyPastePopMenu (int pattern, juce::TextButton&) override
    {
        log.add ("showBcSnapCopyPastePopMenu " + juce::String (pattern));
    }

    void blkParamRndRst (int block, int row, int reset) override
    {
        log.add ("blkParamRndRst " + juce::String (block) + " " + juce::String (row) + " " + juce::String (reset));
        if (processor != nullptr)
            runEditStep ([&] { processor->blkParamRndRst (block, row, reset); });
    }

    void bcRndRst (int mode) override
    {
        log.add ("bcRndRst " + juce::String (mode));
        if (processor != nullptr)
            runEditStep ([&] { processor->bcRndRst (mode); });
    }

    void bcRotate (int direction) override
    {
        log.add ("bcRotate " + juce::String (direction));
        if (processor != nullptr)
            runEditStep ([&] { processor->bcRotate (direction); });
    }

    void blkRotate (int block, int direction) override
    {
        log.add ("blkRotate " + juce::String (block) + " " + juce::String (direction));
        if (processor != nullptr)
            runEditStep ([&] { processor->blkRotate (block, direction); });
    }

    void triggerUndoRedo (int which) override { log.add ("triggerUndoRedo " + juce::String (which)); }

    // Without a processor it answers with takeFile, which a test sets.
    juce::File writeRecordedTakeFile() override
    {
        log.add ("writeRecordedTakeFile");
        return processor != nullptr ? processor->getMainEngine().getRecorder().writeFinishedTakeFile() : takeFile;
    }

    void setMidiBcOn (bool on) override
    {
        log.add ("setMidiBcOn " + juce::String ((int) on));
        if (processor != nullptr)
            processor->getMidiTrigData().midiBcOn = on;
    }

    // As the editor runs an edit operation: the state flushed on both sides, so the operation is one undo step.
    void runEditStep (const std::function<void()>& edit)
    {
        processor->getValueTreeState()->copyState();
        edit();
        processor->getValueTreeState()->copyState();
    }

    OrvParamBase& getParamBase() override { return *processor; }
    PluginSettingState& getSettingState() override { return *processor; }
    GrxData& getGrxData (int slot) override { return processor->getGrxData (slot); }
    juce::Value getModDisplaySrc (int slot, int which) override { return processor->getModDisplayValue (slot, which); }

    Vuvedo2AudioProcessor* processor = nullptr;
    juce::Value blkPos, bcPos;
    juce::File takeFile;
    juce::StringArray log;
    std::unique_ptr<OrvMessageWindow> message;
    juce::SharedResourcePointer<VuvEDO2_Theme> theme;
};

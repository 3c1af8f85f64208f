#pragma once

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

// One processor with its editor built as a host builds it; the editor can be closed and opened again.
class EditorFixture : public ::testing::Test
{
protected:
    // The window options live in the settings file that every test of this process shares.
    void SetUp() override
    {
        processor.setWidthModeState (false);
        processor.setScaleFactor (1.0f);
        processor.setRightCornerResizeState (true);
        open();
    }

    void TearDown() override { close(); }

    void open() { editor.reset (dynamic_cast<Vuvedo2AudioProcessorEditor*> (processor.createEditor())); }
    void close() { editor.reset(); }

    VuvEDO2_MainPanel& mainPanel() { return editor->getMainPanel(); }
    juce::TextButton& barButton (OrvEditorLayout::MenuBarButton which)
    {
        return mainPanel().getMenuBar().getButton (which);
    }

    Vuvedo2AudioProcessor processor;
    std::unique_ptr<Vuvedo2AudioProcessorEditor> editor;
};

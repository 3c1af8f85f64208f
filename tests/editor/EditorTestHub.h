#pragma once

#include "editor/OrvEditorHub.h"
#include "editor/OrvMessageWindow.h"

// Stands in for the editor: a component that answers the hub's calls as the editor does.
class EditorTestHub : public juce::Component, public OrvEditorHub
{
public:
    EditorTestHub (int width, int height) { setSize (width, height); }

    void showMessage (const juce::String& text) { OrvMessageWindow::show (*this, message, text, *theme); }
    void closeMessageWndw() override { OrvMessageWindow::close (message.get()); }

    std::unique_ptr<OrvMessageWindow> message;
    juce::SharedResourcePointer<VuvEDO2_Theme> theme;
};

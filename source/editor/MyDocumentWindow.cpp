/*
 * The window takes the look and feel shared through SharedResourcePointer, and its close button
 * hands the closing to the editor that contains it.
 */
#include "editor/MyDocumentWindow.h"

#include "editor/PluginEditor.h"

MyDocumentWindow::MyDocumentWindow (const juce::String& title, juce::Colour background, int buttonsWanted,
                                    bool addToDesktop)
    : juce::DocumentWindow (title, background, buttonsWanted, addToDesktop)
{
    setLookAndFeel (&baseLookAndFeel.get());
}

// Detaches the look and feel before the member holding it is destroyed, since the base class
// outlives the members.
MyDocumentWindow::~MyDocumentWindow() { setLookAndFeel (nullptr); }

void MyDocumentWindow::closeButtonPressed()
{
    // The window does not close itself. Outside an editor, pressing close does nothing.
    if (auto* editor = findParentComponentOfClass<Vuvedo2AudioProcessorEditor>())
        editor->closeMidiMapWndw();
}

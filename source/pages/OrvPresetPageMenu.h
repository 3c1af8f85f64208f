#pragma once

#include "editor/OrvPresetMenuModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The preset menu a modulator page opens from its preset name: Save, Save As, the clipboard, the preset
// files of the page's folder and the folder's own items, with the ids its handler answers.
struct OrvPresetPageMenu
{
    enum MenuId
    {
        saveId = 1000,
        saveAsId = 1001,
        copyId = 1002,
        pasteId = 1003,
        openFolderId = 1004,
        setFolderId = 1005,
        firstFileId = 1006
    };

    // The menu; fileList becomes the listed files' paths, ids from firstFileId naming their positions.
    static juce::PopupMenu build (juce::LookAndFeel& style, const juce::String& folder, const juce::String& currentFile,
                                  const OrvPresetMenu::Kind& kind, juce::StringArray& fileList);

    // Asks for a new preset folder, starting beside the current one; only a folder reaches onChosen. The page's
    // window is repainted once the chooser closes.
    static void chooseFolder (std::unique_ptr<juce::FileChooser>& chooser, juce::Component* page,
                              const juce::String& folder, std::function<void (const juce::File&)> onChosen);

    // The "Overwrite existing file?" box over a page. It closes when its holder goes, so no question
    // outlives the page that asked it; onOk runs on OK only.
    class OverwriteQuestion
    {
    public:
        OverwriteQuestion() = default;
        ~OverwriteQuestion();

        void ask (juce::Component* page, std::function<void()> onOk);

    private:
        juce::Component::SafePointer<juce::AlertWindow> box;

        JUCE_DECLARE_NON_COPYABLE (OverwriteQuestion)
    };
};

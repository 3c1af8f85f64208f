#include "editor/OrvPresetActions.h"
#include "pages/OrvPresetPageMenu.h"
#include "pages/sequencer/PageTestSupport.h"
#include "support/EditorFixture.h"
#include "support/MouseOver.h"
#include "support/ServerPixels.h"
#include "support/UniqueTempFolder.h"

#include <functional>

namespace
{
using Pixels = std::vector<std::uint32_t>;
using Editor = Vuvedo2AudioProcessorEditor;

// The pixels of a picture of the whole area that lie in the given part of it.
Pixels cut (const Pixels& whole, juce::Rectangle<int> wholeArea, juce::Rectangle<int> part)
{
    Pixels pixels;

    for (int y = part.getY(); y < part.getBottom(); ++y)
        for (int x = part.getX(); x < part.getRight(); ++x)
            pixels.push_back (whole[(size_t) ((y - wholeArea.getY()) * wholeArea.getWidth() + (x - wholeArea.getX()))]);

    return pixels;
}

juce::Component* openPopup() { return juce::ModalComponentManager::getInstance()->getModalComponent (0); }

// The editor in an opaque window, as the Standalone app holds it, on the test's X server, which has no
// compositor: the server keeps no picture of such a window, so what a closed popup uncovers shows the editor
// only once the editor paints it again. Popups open at the pointer, parked where every test parks it, and
// the window lies beside it, so that they cover its top left corner without the pointer passing over it.
class PopupRepaint : public EditorFixture
{
protected:
    struct OpaqueWindow : juce::Component
    {
        OpaqueWindow() { setOpaque (true); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    };

    void SetUp() override
    {
        EditorFixture::SetUp();
        juce::Desktop::setMousePosition ({ 200, 200 });
        processor.getPresetFolderValue().setValue (presets.get().getFullPathName());

        // Enough presets for the menu to reach over the window; the first listed is the one loaded.
        for (const auto* name : { "Lead.zip", "Lead 2.zip", "Lead 3.zip", "Lead 4.zip", "Lead 5.zip", "Lead 6.zip" })
            ASSERT_TRUE (OrvPresetActions::savePresetTo (processor, presets.get().getChildFile (name)));
    }

    void TearDown() override
    {
        closeWindow();
        EditorFixture::TearDown();
    }

    // A new editor in a new window each time, so that nothing one case left on the screen lies under the next.
    void openWindow()
    {
        closeWindow();
        close();
        open();
        window = std::make_unique<OpaqueWindow>();
        window->addAndMakeVisible (*editor);
        window->setSize (editor->getWidth(), editor->getHeight());
        placeClearOfThePointer (*window);
        window->addToDesktop (0);
        window->setVisible (true);
        window->toFront (true);
        editor->loadPresetWithFile (presets.get().getChildFile ("Lead.zip"));
    }

    void closeWindow()
    {
        if (window != nullptr && editor != nullptr)
            window->removeChildComponent (editor.get());

        window.reset();
    }

    juce::Rectangle<int> shownArea() const { return editor->getScreenBounds().getIntersection (serverScreen()); }

    // What JUCE paints of the editor, laid out as the server's pixels of the shown area.
    Pixels paintedPixels() const
    {
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        const auto area = shownArea() - editor->getScreenPosition();
        Pixels pixels;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                pixels.push_back (image.getPixelAt (x, y).getARGB() & 0xffffffu);

        return pixels;
    }

    // Waits until the editor has taken what it loads after opening and the server shows all of it. A window
    // that passed over this one (on a display shared with other tests) may have left its picture, so the
    // editor is asked to paint again while the two differ.
    ::testing::AssertionResult settled()
    {
        if (! pumpMessagesUntil ([this] { return mainPanel().getSeqPage().getPitchNames().size() == 12u; }))
            return ::testing::AssertionFailure() << "no note names";

        if (! pumpMessagesPastDelay (Editor::openedMidiThruMs))
            return ::testing::AssertionFailure() << "the Midi Thru state never came";

        const auto shown = [this]
        {
            if (serverPixels (shownArea()) == paintedPixels())
                return true;

            window->repaint();
            return false;
        };

        if (! pumpMessagesUntil (shown, 20000))
            return ::testing::AssertionFailure() << "the server never showed the editor";

        return ::testing::AssertionSuccess();
    }

    struct Shown
    {
        juce::Component::SafePointer<juce::Component> popup;
        juce::Rectangle<int> covered;
        Pixels under;
    };

    // Opens the popup unless it is open and tells whether the server shows it over the editor. Without a window
    // manager only the window taking the focus makes this process the active one, and a menu of an inactive
    // process closes itself at once: when another window on the display took the focus and closed the menu,
    // the window takes it back and the popup opens again.
    bool showsOverTheEditor (const std::function<void (Editor&)>& openIt, const Pixels& before, Shown& shown)
    {
        if (shown.popup == nullptr || ! shown.popup->isCurrentlyModal())
        {
            if (openPopup() == nullptr)
            {
                window->toFront (true);
                openIt (*editor);
            }

            shown.popup = openPopup();

            if (shown.popup == nullptr)
                return false;

            shown.covered = shown.popup->getScreenBounds().getIntersection (shownArea());
            shown.under = cut (before, shownArea(), shown.covered);
        }

        return ! shown.covered.isEmpty() && serverPixels (shown.covered) != shown.under;
    }

    std::unique_ptr<OpaqueWindow> window;
    UniqueTempFolder presets { "kel2_popuprepaint" };
};

void press (juce::Component& c, int keyCode) { c.keyPressed (juce::KeyPress (keyCode)); }

struct PopupCase
{
    const char* name;
    std::function<void (Editor&)> prepare;
    std::function<void (Editor&)> open;
    std::function<void (juce::Component& popup)> close;
};
} // namespace

TEST_F (PopupRepaint, AClosedPopupLeavesNoPictureOnTheEditor)
{
    using Bar = OrvEditorLayout::MenuBarButton;
    OrvPresetPageMenu::OverwriteQuestion question;

    const auto nothing = [] (Editor&) {};
    const auto presetMenu = [] (Editor& e)
    { e.openPresetMenu (&e.getMainPanel().getMenuBar().getButton (Bar::presetButton)); };
    const auto dismiss = [] (juce::Component& popup) { press (popup, juce::KeyPress::escapeKey); };

    // The first item is what is chosen already, so that the choice changes nothing under the popup.
    const auto chooseTheFirst = [] (juce::Component& popup)
    {
        press (popup, juce::KeyPress::downKey);
        press (popup, juce::KeyPress::returnKey);
    };

    const PopupCase cases[] = {
        { "a dismissed preset menu", nothing, presetMenu, dismiss },
        { "a preset menu whose loaded preset is chosen", nothing, presetMenu, chooseTheFirst },
        { "a MIDI Input Map choice",
          [] (Editor& e)
          {
              e.openMidiMapWndw();
              e.getMidiMapPanel().getComboBox (0).setSelectedItemIndex (0, juce::dontSendNotification);
          },
          [] (Editor& e) { e.getMidiMapPanel().getComboBox (0).showPopup(); }, chooseTheFirst },
        { "a dismissed call-out of the recording length", nothing,
          [] (Editor& e)
          {
              auto& knob = e.getMainPanel().getSeqPage().getColumn().getSettings().getRecorderPanel().getKnob();
              knob.mouseDown (mouseAt (knob, { 5.0f, 5.0f }));
          },
          dismiss },
        { "an overwrite question answered Cancel", nothing,
          [&question] (Editor& e) { question.ask (&e.getMainPanel(), [] {}); }, dismiss },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        openWindow();
        c.prepare (*editor);
        ASSERT_TRUE (settled());
        const auto before = serverPixels (shownArea());
        Shown shown;
        ASSERT_TRUE (pumpMessagesUntil ([&] { return showsOverTheEditor (c.open, before, shown); }, 30000))
            << "the popup never showed over the editor";

        if (shown.popup != nullptr && shown.popup->isCurrentlyModal())
            c.close (*shown.popup);

        ASSERT_TRUE (pumpMessagesUntil ([] { return openPopup() == nullptr; }));
        EXPECT_TRUE (pumpMessagesUntil ([&] { return serverPixels (shown.covered) == shown.under; }))
            << "the popup's picture stays on the editor";
    }
}

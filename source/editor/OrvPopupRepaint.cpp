/*
 * Schedules a repaint of the window a popup opened over, either through a wrapped callback or when
 * a modal component ends.
 */
#include "editor/OrvPopupRepaint.h"

void OrvPopupRepaint::repaintSoon (const juce::Component::SafePointer<juce::Component>& window)
{
    JUCE_ASSERT_MESSAGE_THREAD
    juce::MessageManager::callAsync (
        [window]
        {
            // The pointer is null once the window has been deleted.
            if (window != nullptr)
                window->repaint();
        });
}

void OrvPopupRepaint::whenClosed (juce::Component& popup, juce::Component* inWindow)
{
    juce::ModalComponentManager::getInstance()->attachCallback (
        &popup, juce::ModalCallbackFunction::create (onClose (inWindow, [] (int) {})));
}

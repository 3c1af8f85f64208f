/*
 * Builds the chainer snapshot row: eight joined buttons, each made by the factory lambda as a
 * BcSnapButtonBase that keeps its index, bound to "bc_seqsnap". A menu click on one asks the
 * editor hub for that snapshot's copy/paste menu instead of passing the click on.
 */
#include "pages/sequencer/BcSnapButton.h"

#include "editor/OrvEditorHub.h"
#include "pages/sequencer/OrvChoiceRowLayout.h"
#include "pages/sequencer/OrvMenuClick.h"

BcSnapButtonBase::BcSnapButtonBase (int snapshotIndex)
    : index (snapshotIndex)
{
}

void BcSnapButtonBase::mouseDown (const juce::MouseEvent& e)
{
    // Only a non-menu click reaches TextButton, so only that kind of click can press or select the
    // button.
    if (! isMenuClick (e.mods))
    {
        juce::TextButton::mouseDown (e);
        return;
    }

    // Outside an editor no hub is found and the menu click does nothing.
    if (auto* hub = OrvEditorHub::findHub (*this))
        hub->showBcSnapCopyPastePopMenu (index, *this);
}

BcSnapButton::BcSnapButton()
    : OrvChoiceButtonRow ({ "1", "2", "3", "4", "5", "6", "7", "8" },
                          "BC Snapshot  :  you can make 8 snapshots of block chainer state,  right-click = copy/paste",
                          "Snap Index", Edges::allJoined, [] (int k) { return std::make_unique<BcSnapButtonBase> (k); })
{
    setColours (theme->colour (9), theme->colour (10), juce::Colour (0xffbbbbbb), juce::Colour (0xff121212));
}

void BcSnapButton::setAttachments (juce::AudioProcessorValueTreeState& state) { bind (state, "bc_seqsnap", false); }

std::vector<juce::Rectangle<int>> BcSnapButton::buttonRects (int width, int height) const
{
    return OrvChoiceRowLayout::chainerSnapshots (width, height);
}

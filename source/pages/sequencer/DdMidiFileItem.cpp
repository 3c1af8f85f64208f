/*
 * Draws a MIDI-file glyph on a dark square. On a press, the icon asks the editor hub to write the
 * recorded take and then starts an external drag of that file. It returns false whenever nothing
 * is dragged, and a file that was not written is reported through the hub.
 */
#include "pages/sequencer/DdMidiFileItem.h"

#include "editor/OrvEditorHub.h"
#include "lookandfeel/ButtonIcons.h"

DdMidiFileItem::DdMidiFileItem (const juce::String& name, juce::Colour colour)
    : juce::Component (name)
    , iconColour (colour)
{
    setTooltip ("Drag and drop this icon to\nyour host's midi/inst track");
}

void DdMidiFileItem::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff303030));
    g.setColour (iconColour.withAlpha (0.9f));
    // The margin is 2.5% of the height on each side; for example, height 40 gives 1 pixel.
    const auto margin = 0.025f * (float) getHeight();
    ButtonIcons::fillInto (g, ButtonIcons::midiFile(), getLocalBounds().toFloat().reduced (margin));
}

void DdMidiFileItem::mouseDown (const juce::MouseEvent&) { offerTake(); }

bool DdMidiFileItem::offerTake()
{
    auto* hub = OrvEditorHub::findHub (*this);

    // Outside an editor there is no take to write.
    if (hub == nullptr)
        return false;

    const auto file = hub->writeRecordedTakeFile();

    if (! file.existsAsFile())
    {
        hub->showMessage ("The recorded take could not be written.");
        return false;
    }

    // A copy: the host must not move the file out of the plug-in's folder while the next take may replace it.
    return performExternalDragDropOfFiles ({ file.getFullPathName() }, false, this, nullptr);
}

#pragma once

#include <juce_graphics/juce_graphics.h>

// The fixed vector icons of the button styles, each in its own design box (y grows downwards), built once
// for the process. The styles scale them into their target area keeping proportions, centred, and fill them.
namespace ButtonIcons
{
// Sequencer buttons' arrows, 749 by 1102.
const juce::Path& leftChevron();
const juce::Path& rightChevron();

// Menu bar: a thick back chevron with rounded arm ends (about 9.83 by 14), the undo and redo arrows (8 by 6)
// and three round-ended bars (700 by 500).
const juce::Path& menuBarBack();
const juce::Path& undoArrow();
const juce::Path& redoArrow();
const juce::Path& menuBars();

// Block page arrows, 512 wide.
const juce::Path& skipForward();
const juce::Path& skipBack();

// Padlocks: closed in a 700 by 850 box, open (shackle lifted, left leg free) in a 700 by 900 box.
const juce::Path& padlockClosed();
const juce::Path& padlockOpen();

// A ring open at the top with a bar in the gap, in a 512 by 512 box.
const juce::Path& powerSymbol();

// The tick of the tick box, 512 by 441.
const juce::Path& tick();

// A sheet with a folded corner and a five-pin socket cut out of it, 400 by 512: the recorded take's file.
const juce::Path& midiFile();

// Fills the icon scaled into the area, proportions kept and centred.
void fillInto (juce::Graphics& g, const juce::Path& icon, juce::Rectangle<float> area);

// Strokes the icon scaled into the area, proportions kept and centred, at a width in pixels.
void strokeInto (juce::Graphics& g, juce::Path icon, juce::Rectangle<float> area, float width);
} // namespace ButtonIcons

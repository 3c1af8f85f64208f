#pragma once

#include "pages/sequencer/BcButtonPairs.h"
#include "pages/sequencer/OrvChoiceButtonRow.h"
#include "pages/sequencer/OrvRndClearPair.h"

#include <array>
#include <memory>
#include <vector>

// The button groups of a block header. The block is the header's (VuvEDO2_BlockControlPanel) up the
// parent chain.

// The block's running direction: ">", "<", "R1", "R2".
class SeqDirButton : public OrvChoiceButtonRow
{
public:
    SeqDirButton();

protected:
    std::vector<juce::Rectangle<int>> buttonRects (int width, int height) const override;
};

// A block snapshot button: a menu click opens the pattern copy menu for this block and snapshot and goes no
// further.
class BlkSnapButton : public juce::TextButton
{
public:
    BlkSnapButton (int blockIndex, int snapshotIndex);

    void mouseDown (const juce::MouseEvent& e) override;

    const int block, snapshot;
};

// The block's eight snapshots. A shift-click sets every block to the snapshot, also on the lit button, as
// one undo step.
class SnapButton : public OrvChoiceButtonRow
{
public:
    explicit SnapButton (int blockIndex);

protected:
    std::vector<juce::Rectangle<int>> buttonRects (int width, int height) const override;
    void choose (int index) override;

private:
    const int block;
};

// Rotates the block's steps towards the first ("<") or the last (">") active step.
class BlkArrowButton : public BcButtonPair
{
public:
    BlkArrowButton();

protected:
    void run (OrvEditorHub& hub, int index) override;
};

// "R" over "C": randomises or clears one step row of the block.
class RCButton : public OrvRndClearPair
{
public:
    explicit RCButton (MsliderParam row);

    // "R" the top ⌊0.45·H⌋, "C" a band as high at the bottom.
    static std::array<juce::Rectangle<int>, 2> layout (int width, int height);

protected:
    std::array<juce::Rectangle<int>, 2> buttonRects (int width, int height) const override;
    void run (OrvEditorHub& hub, int rowKind, int mode) override;
};

// The seven randomise/clear pairs of a block: pitch, step on/off, octave, velocity, gate, probability, shift.
class RCPanel : public VuvEDO2_GuiBase
{
public:
    RCPanel();

    RCButton& getPair (int index) { return *pairs[(size_t) index]; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

    static std::vector<juce::Rectangle<int>> layout (int width, int height);

private:
    std::vector<std::unique_ptr<RCButton>> pairs;
    std::vector<juce::Rectangle<int>> rects;
    juce::Rectangle<int> laidOutFor;
};

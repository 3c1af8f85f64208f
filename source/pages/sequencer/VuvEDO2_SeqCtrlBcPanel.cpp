/*
 * Holds the settings column and the block chainer, passes the setup calls on to both, and on each
 * resize draws a dashed horizontal line at the point where the two split.
 */
#include "pages/sequencer/VuvEDO2_SeqCtrlBcPanel.h"

#include "pages/sequencer/SeqPageLayout.h"

VuvEDO2_SeqCtrlBcPanel::VuvEDO2_SeqCtrlBcPanel (juce::AudioProcessorValueTreeState& state,
                                                juce::Value& transposerNote, juce::ValueTree keyMap,
                                                juce::ValueTree midiBc, MidiRecData& recData)
    : settings (transposerNote, keyMap, recData)
    , chainer (state, keyMap, midiBc)
{
    addAndMakeVisible (separator);
    // The separator goes to the back so the two panels draw over it where they overlap.
    separator.toBack();
    separator.setFill (juce::Colour (0xff707070));
    addAndMakeVisible (settings);
    addAndMakeVisible (chainer);
}

void VuvEDO2_SeqCtrlBcPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    settings.setAttachments (state);
    chainer.setAttachments (state);
}

void VuvEDO2_SeqCtrlBcPanel::tryToGetDispSrcValue() { chainer.tryToGetDispSrcValue(); }

void VuvEDO2_SeqCtrlBcPanel::setPitchDisp (std::vector<juce::String>& names) { settings.setPitchDisp (names); }

void VuvEDO2_SeqCtrlBcPanel::paint (juce::Graphics& g) { g.fillAll (theme->colour (9)); }

void VuvEDO2_SeqCtrlBcPanel::resized()
{
    // The split gives the line's y, the dash length and the two child areas for the current size.
    const auto split = SeqPageLayout::columnSplit (getWidth(), getHeight());

    juce::Path line;
    line.startNewSubPath (0.0f, (float) split.separatorY);
    line.lineTo ((float) getWidth(), (float) split.separatorY);
    // Dashes and gaps are the same length. The path is rebuilt on every resize because it is in
    // absolute pixels.
    const float dashes[] = { split.dashLength, split.dashLength };
    juce::Path dashed;
    // A 1-pixel stroke with butt caps ends each dash flat, at its set length.
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createDashedStroke (dashed, line, dashes, 2);
    separator.setPath (dashed);

    settings.setBounds (split.settings);
    chainer.setBounds (split.chainer);
}

#pragma once

#include "GoldenParamTable.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

// Sets a parameter by id the way a host does, normalised by its row's range.
inline void setParameter (juce::AudioProcessor& plugin, const juce::String& id, float value)
{
    static const auto rows = readGoldenParamTable();

    for (const auto& row : rows)
        if (row.id == id)
        {
            plugin.getParameters()[row.index]->setValueNotifyingHost (value / row.end);
            return;
        }

    FAIL() << "no parameter " << id;
}

// Matrix row 1..8 from a source to a target at a depth knob and minimum, full range.
inline void setRow (juce::AudioProcessor& plugin, int number, float source, float target, float depthKnob, float min)
{
    const auto prefix = "modmx" + juce::String (number);
    setParameter (plugin, prefix + "_src", source);
    setParameter (plugin, prefix + "_trg", target);
    setParameter (plugin, prefix + "_dep", depthKnob);
    setParameter (plugin, prefix + "_min", min);
    setParameter (plugin, prefix + "_rng", 1.0f);
}

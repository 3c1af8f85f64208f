#pragma once

#include "processor/PluginProcessor.h"
#include "support/TestSignalEngine.h"

// The processor as a host runs it, with a test signal in place of a modulator kind in some slots.
struct ModulatedProcessor
{
    Vuvedo2AudioProcessor p;

    void signalIn (int slot, TestSignalEngine::Signal signal)
    {
        p.getMainEngine().getModEngine().setKindEngine (
            slot - 1, VuvEDO2_ModEngine::lfoKind, std::make_unique<TestSignalEngine> (slot - 1, std::move (signal)));
    }

    void set (const juce::String& id, float value) { p.setValueToValueTree (p.getParamIds().indexOf (id), value); }

    void row (int number, float source, float target, float depthKnob, float min = 0.0f, float range = 1.0f)
    {
        const auto prefix = "modmx" + juce::String (number);
        set (prefix + "_src", source);
        set (prefix + "_trg", target);
        set (prefix + "_dep", depthKnob);
        set (prefix + "_min", min);
        set (prefix + "_rng", range);
    }
};

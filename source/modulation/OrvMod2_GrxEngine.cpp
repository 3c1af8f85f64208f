/*
 * Loops the model's drawn table as a wave read at the phases of a phasor, whose rate comes from
 * the model's free or synced settings. Each render first tries to take a newly drawn table over
 * and reapplies the rate if the model flagged a change. It then aligns the phase with the song
 * position while the transport runs, writes a block of phases and reads the table at them. Display
 * value [1] gets the block's first phase once per display period.
 */
#include "modulation/OrvMod2_GrxEngine.h"

#include <cmath>

OrvMod2_GrxEngine::OrvMod2_GrxEngine (GrxData& grxModel, int slot)
    : OrvMod2_EngineBase (slot)
    , model (grxModel)
{
    initialize();
}

void OrvMod2_GrxEngine::initialize()
{
    work.fill (0.0f);
    table.setTableFromArray (work.data(), (int) work.size());
    applyRate();
}

void OrvMod2_GrxEngine::allocateBlock (int maximumBlockSize)
{
    // At least one sample, so a zero block size still leaves a buffer; existing samples are kept.
    phaseBuffer.setSize (1, juce::jmax (1, maximumBlockSize), true, false, true);
}

void OrvMod2_GrxEngine::prepare (juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    phasor.prepare (spec);
    allocateBlock ((int) spec.maximumBlockSize);
    applyRate();
    // At 48 kHz this gives 48000 * 0.001 * 45 = 2160 samples between posts.
    displayPeriod = juce::jmax (1, (int) (spec.sampleRate * 0.001 * displayIntervalMs));
    displayCountdown = displayPeriod;
}

void OrvMod2_GrxEngine::prepareLongerBlocks (juce::dsp::ProcessSpec& newSpec)
{
    // The size only grows, and the phasor is not prepared again, so the phase runs on.
    spec.maximumBlockSize = juce::jmax (spec.maximumBlockSize, newSpec.maximumBlockSize);
    allocateBlock ((int) spec.maximumBlockSize);
}

void OrvMod2_GrxEngine::setBpm (float newBpm)
{
    OrvMod2_EngineBase::setBpm (newBpm);
    phasor.setBpm (newBpm > 0.0f ? newBpm : 120.0f);

    if (phasor.isSynced())
        applyRate();
}

void OrvMod2_GrxEngine::syncToHost (double ppq) { phasor.syncToHost (ppq); }

double OrvMod2_GrxEngine::cyclesPerBeatOf (const GrxData& grx) noexcept
{
    const auto syncRate = grx.syncRate.load();

    // The choice is c = round (syncRate * 27). The last choice, c = 27, halves the 16-bar rate to
    // 1/128 cycle per quarter note, one cycle in 32 bars of four.
    if (juce::roundToInt (syncRate * (float) (numSyncChoices - 1)) >= numSyncChoices - 1)
        return std::abs (getSyncedCyclesPerBeat (0.0f) * 0.5);

    // The choices run opposite to the note table: syncRate 0 gives index 26, a sixty-fourth, which
    // is 16 cycles per quarter note.
    return std::abs (getSyncedCyclesPerBeat (1.0f - syncRate));
}

float OrvMod2_GrxEngine::rateOf (const GrxData& grx, float tempo) noexcept
{
    if (grx.sync.load())
        return tempo > 0.0f && std::isfinite (tempo) ? (float) (cyclesPerBeatOf (grx) * (double) tempo / 60.0) : 0.0f;

    // 0.01 Hz at 0 to 10 Hz at 1, exponentially.
    return std::exp (grx.freeRate.load() * 6.9077554f - 4.6051702f);
}

void OrvMod2_GrxEngine::applyRate()
{
    const auto synced = model.sync.load();
    phasor.setSyncedState (synced ? 1.0f : 0.0f);

    if (synced)
        phasor.setSyncedRate (cyclesPerBeatOf (model), false);
    else
        phasor.setRate (rateOf (model, (float) phasor.getBpm()));
}

void OrvMod2_GrxEngine::updateEnvTable()
{
    if (! model.ready.load())
        return;

    {
        const juce::ScopedTryLock sl (model.lock);

        if (! sl.isLocked())
            return;

        const auto count = juce::jmin ((int) work.size(), model.liveTable.size());
        std::copy (model.liveTable.begin(), model.liveTable.begin() + count, work.begin());
        std::fill (work.begin() + count, work.end(), 0.0f);
        // Cleared only after a full copy, so a block that missed the lock leaves it set for the
        // next block.
        model.ready.exchange (false);
    }

    // Built from the engine's own copy, so this step needs no lock.
    table.setTableFromArray (work.data(), (int) work.size());
}

int OrvMod2_GrxEngine::renderUnsmoothed (juce::dsp::AudioBlock<float>& block, ModDisplayPair& values, bool smoothOn,
                                         double hostPpq, bool running, int, bool, int n)
{
    updateEnvTable();

    n = juce::jmin (n, (int) block.getNumSamples(), phaseBuffer.getNumSamples());

    if (n < 1)
        return 0;

    // A rate written while the last block rendered sets the phase that the song position gives.
    if (model.changed.exchange (false))
        applyRate();

    if (running)
        phasor.syncToHost (hostPpq);

    juce::dsp::AudioBlock<float> phaseBlock (phaseBuffer);
    phasor.process (phaseBlock, n);

    const auto* phases = phaseBuffer.getReadPointer (0);
    auto* out = block.getChannelPointer (0);

    // With the slot unread and unsmoothed, only the phase runs on and the channel keeps what it
    // held.
    if (outputRead || smoothOn)
        table.lookupBlock (phases, out, n);

    if (displayCountdown <= 0)
    {
        values[1] = (double) phases[0];
        displayCountdown = displayPeriod;
    }

    displayCountdown -= n;
    return n;
}

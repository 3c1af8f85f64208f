#include "modulation/OrvMod2_SahEngine.h"

#include "modulation/ModPhaseWrap.h"

#include <cmath>

OrvMod2_SahEngine::OrvMod2_SahEngine (SahData& modelToUse, int slot)
    : OrvMod2_EngineBase (slot)
    , model (modelToUse)
{
    initialize();
}

void OrvMod2_SahEngine::initialize()
{
    for (size_t w = 0; w < tables.size(); ++w)
        wavetables->fillTable (tables[w], orvWavetableHandler::sahWaveNumbers[w]);
}

void OrvMod2_SahEngine::prepare (juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    spec.numChannels = 1;
    display.prepare (spec.sampleRate);
    blocks.setSize (numChannels, (int) spec.maximumBlockSize);
    blocks.clear();
    source.prepare (spec);
    destination.prepare (spec);

    // A slot starts at its rates, not with ramps from the phasors' first ones.
    updateSrcPhasorRate (true);
    updateDstPhasorRate (true);
    reset();
}

void OrvMod2_SahEngine::prepareLongerBlocks (juce::dsp::ProcessSpec& newSpec)
{
    spec.maximumBlockSize = juce::jmax (spec.maximumBlockSize, newSpec.maximumBlockSize);
    blocks.setSize (numChannels, (int) spec.maximumBlockSize, true, true);
}

void OrvMod2_SahEngine::reset()
{
    source.setPhase (0.0);
    destination.setPhase (0.0);
    noiseRefillPending = true;
}

void OrvMod2_SahEngine::setBpm (float newBpm)
{
    OrvMod2_EngineBase::setBpm (newBpm);
    source.setBpm (newBpm);
    destination.setBpm (newBpm);

    if (source.isSynced())
        updateSrcPhasorRate (true);

    if (destination.isSynced())
        updateDstPhasorRate (true);
}

void OrvMod2_SahEngine::syncToHost (double ppq)
{
    source.syncToHost (ppq);
    destination.syncToHost (ppq);
}

void OrvMod2_SahEngine::updateSrcPhasorRate (bool atOnce)
{
    const auto synced = model.sourceSync.load();
    const auto value = model.sourceRate.load();
    source.setSyncedState (synced ? 1.0f : 0.0f);

    if (synced)
    {
        source.setSyncedRate (std::abs (getSyncedCyclesPerBeat (value)), atOnce);
        return;
    }

    const auto rate = getFreeLfoRate (value);

    if (atOnce)
        source.setRateAtOnce (rate);
    else
        source.setRate (rate);
}

void OrvMod2_SahEngine::updateDstPhasorRate (bool atOnce)
{
    const auto synced = model.sampleSync.load();
    const auto value = model.sampleRate.load();
    destination.setSyncedState (synced ? 1.0f : 0.0f);

    if (synced)
    {
        destination.setSyncedRate (std::abs (getSyncedCyclesPerBeat (value)), atOnce);
        return;
    }

    // 0.1 Hz at 0 to 20 Hz at 1, exponentially.
    const auto rate = std::exp (value * 5.2983174f - 2.3025851f);

    if (atOnce)
        destination.setRateAtOnce (rate);
    else
        destination.setRate (rate);
}

int OrvMod2_SahEngine::renderUnsmoothed (juce::dsp::AudioBlock<float>& block, ModDisplayPair&, bool, double hostPpq,
                                         bool running, int, bool, int n)
{
    n = juce::jmin (n, (int) block.getNumSamples(), blocks.getNumSamples());

    if (n < 1 || block.getNumChannels() == 0)
        return 0;

    // Settings written while the last block rendered are heard from this one.
    if (model.sourceChanged.load (std::memory_order_relaxed) && model.sourceChanged.exchange (false))
        updateSrcPhasorRate();

    if (model.sampleChanged.load (std::memory_order_relaxed) && model.sampleChanged.exchange (false))
        updateDstPhasorRate();

    if (running)
        syncToHost (hostPpq);

    juce::dsp::AudioBlock<float> all (blocks);
    auto sourceBlock = all.getSingleChannelBlock (sourcePhases);
    auto destinationBlock = all.getSingleChannelBlock (destinationPhases);

    source.setPhaseOffset (model.sourcePhase.load());
    source.process (sourceBlock, n);
    const auto wave = juce::jlimit (0, noiseWave, model.sourceWave.load());
    renderSource (wave, n);

    auto* y = block.getChannelPointer (0);
    const auto* signal = blocks.getReadPointer (sourceSignal);
    const auto* sourcePhase = blocks.getReadPointer (sourcePhases);
    const auto* phase = blocks.getReadPointer (destinationPhases);

    // A table wave is read at the sampled phase itself: the block's reads interpolate along runs that
    // start where the block does, and a value that lands on a note boundary must not depend on that.
    auto sourceAt = [&] (int i)
    { return wave == noiseWave ? signal[i] : orvWavetableHandler::read (tables[(size_t) wave], sourcePhase[i]); };

    // A sampling phase that rises through the block can wrap only at its first sample: its first
    // and last phases are all that the block needs of it.
    const auto rising = destination.risesWithoutWrap (n);
    auto first = 0.0f, last = 0.0f;

    if (rising)
    {
        last = destination.advance (n, 0, first);
    }
    else
    {
        destination.process (destinationBlock, n);
        first = phase[0];
        last = phase[n - 1];
    }

    auto previous = lastDestinationPhase;
    lastDestinationPhase = last;

    // The first block after construction samples at once.
    if (samplePending)
    {
        samplePending = false;
        heldValue = sourceAt (0);
        previous = first;
    }

    if (rising)
    {
        if (ModPhaseWrap::wrapsBetween (previous, first))
            heldValue = sourceAt (0);

        std::fill (y, y + n, clipToUnit (heldValue));
        return n;
    }

    ModPhaseWrap::walk (
        phase, n, previous, false, [&] (int from, int to) { std::fill (y + from, y + to, clipToUnit (heldValue)); },
        [&] (int wrap) { heldValue = sourceAt (wrap); });

    return n;
}

void OrvMod2_SahEngine::postOutput (ModDisplayPair& values, const float* output, int numSamples) noexcept
{
    display.countDown (values, output, numSamples);
}

void OrvMod2_SahEngine::renderSource (int wave, int n) noexcept
{
    const auto* phase = blocks.getReadPointer (sourcePhases);
    auto* signal = blocks.getWritePointer (sourceSignal);
    const auto previousWave = std::exchange (lastSourceWave, wave);
    const auto previousPhase = std::exchange (lastSourcePhase, phase[n - 1]);

    if (wave != noiseWave)
    {
        orvWavetableHandler::readBlock (tables[(size_t) wave], phase, signal, n, source.wroteRisingLine());

        return;
    }

    // Noise is a value of its own at every sample, from a draw seeded afresh at every wrap of the
    // source phase (at its own sample) and when the source turns to noise. Drawn by the sample, not
    // kept by the block's index, so the held values do not depend on the host's block size.
    const auto rising = source.wroteRisingLine();
    auto nextWrap = ModPhaseWrap::next (phase, 0, n, previousPhase, rising);

    if (noiseRefillPending || previousWave != noiseWave)
    {
        noiseRefillPending = false;
        reseedRandomly();
    }

    for (int i = 0; i < n; ++i)
    {
        if (i == nextWrap)
        {
            reseedRandomly();
            nextWrap = ModPhaseWrap::next (phase, i + 1, n, phase[i], rising);
        }

        signal[i] = random.nextFloat();
    }
}

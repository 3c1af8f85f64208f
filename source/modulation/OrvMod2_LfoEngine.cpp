/*
 * Renders the LFO. A phasor at a free or synced rate drives either a wave table or a random hold
 * that draws at each wrap, and the result is then inverted, jittered, squared, saturated and
 * offset. While the slot is unread and unsmoothed, only the display sample is worked out, but the
 * phase, the hold draws and the jitter all run on. lastPhase and drawPending carry the phase
 * across blocks so that wraps at block edges are seen.
 */
#include "modulation/OrvMod2_LfoEngine.h"

#include "modulation/ModPhaseWrap.h"

#include <cmath>

OrvMod2_LfoEngine::OrvMod2_LfoEngine (LfoData& modelToUse, int slot)
    : OrvMod2_EngineBase (slot)
    , model (modelToUse)
{
    initialize();
}

void OrvMod2_LfoEngine::initialize()
{
    for (size_t w = 0; w < tables.size(); ++w)
        wavetables->fillTable (tables[w], orvWavetableHandler::lfoWaveNumbers[w]);
}

void OrvMod2_LfoEngine::prepare (juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    display.prepare (spec.sampleRate);
    phases.setSize (1, (int) spec.maximumBlockSize);
    jitter.prepare (spec);
    phasor.prepare (spec);
    // The rate is applied at once before the reset, so the first block starts from phase 0 at the
    // current rate.
    applyRate (true);
    reset();
}

void OrvMod2_LfoEngine::prepareLongerBlocks (juce::dsp::ProcessSpec& newSpec)
{
    spec.maximumBlockSize = juce::jmax (spec.maximumBlockSize, newSpec.maximumBlockSize);
    phases.setSize (1, (int) spec.maximumBlockSize);
    jitter.growBlocks ((int) spec.maximumBlockSize);
}

void OrvMod2_LfoEngine::reset()
{
    phasor.setPhase (0.0);
    // The next random-hold block draws at its first sample.
    drawPending = true;
    jitter.reset();
}

void OrvMod2_LfoEngine::setBpm (float newBpm)
{
    OrvMod2_EngineBase::setBpm (newBpm);
    phasor.setBpm (newBpm);

    if (phasor.isSynced())
        applyRate (true);
}

void OrvMod2_LfoEngine::syncToHost (double ppq) { phasor.syncToHost (ppq); }

void OrvMod2_LfoEngine::setRandomSeed (juce::int64 seed)
{
    OrvMod2_EngineBase::setRandomSeed (seed);
    // Gives the jitter a seed of its own, derived from the same test seed.
    jitter.setSeed (seed + 1);
}

void OrvMod2_LfoEngine::applyRate (bool atOnce)
{
    const auto synced = model.sync.load();
    const auto value = model.rate.load();
    phasor.setSyncedState (synced ? 1.0f : 0.0f);

    if (synced)
    {
        phasor.setSyncedRate (std::abs (getSyncedCyclesPerBeat (value)), atOnce);
        return;
    }

    const auto rate = getFreeLfoRate (value);

    if (atOnce)
        phasor.setRateAtOnce (rate);
    else
        phasor.setRate (rate);
}

int OrvMod2_LfoEngine::renderUnsmoothed (juce::dsp::AudioBlock<float>& block, ModDisplayPair& values, bool smoothOn,
                                         double hostPpq, bool running, int, bool, int n)
{
    n = juce::jmin (n, (int) block.getNumSamples(), phases.getNumSamples());

    if (n < 1 || block.getNumChannels() == 0)
        return 0;

    // A change written while the last block rendered is heard from this one.
    if (model.rateChanged.load (std::memory_order_relaxed) && model.rateChanged.exchange (false))
        applyRate (false);

    if (running)
        syncToHost (hostPpq);

    phasor.setPhaseOffset (model.phaseOffset.load());

    auto* y = block.getChannelPointer (0);
    const auto wave = juce::jlimit (0, randomHoldWave, model.wave.load());
    const auto rendered = outputRead || smoothOn;

    // Unheard, only the sample that the display shows is worked out; a table wave needs only its
    // phase run on, the random hold still draws at its wraps.
    const auto post = rendered ? -1 : display.postAt (n);
    auto phaseAtPost = 0.0f;

    // The random hold needs every phase to find its wraps, even when it is unheard.
    if (rendered || wave == randomHoldWave)
    {
        juce::dsp::AudioBlock<float> phaseBlock (phases);
        phasor.process (phaseBlock, n);
        const auto* phase = phases.getReadPointer (0);

        if (wave == randomHoldWave)
            renderRandomHold (y, phase, n);
        else
            orvWavetableHandler::readBlock (tables[(size_t) wave], phase, y, n, phasor.wroteRisingLine());

        // Kept so that the next block's wrap search can compare its first sample.
        lastPhase = phase[n - 1];
    }
    else
    {
        // Moves the phase on n samples without writing phases and returns the last phase;
        // phaseAtPost receives the phase at post.
        lastPhase = phasor.advance (n, post, phaseAtPost);
    }

    if (rendered)
    {
        shape (y, n);
        // The host smooths these n samples, and postOutput then posts them.
        return n;
    }

    // The jitter line runs on too.
    const auto amount = model.jitter.load();
    // With nullptr, the jitter line still advances n samples and returns only its value at post.
    const auto jitterAtPost = amount > 0.0f ? shapeJitter (nullptr, amount, n, post) : 0.0f;
    auto atPost = 0.0f;

    if (post >= 0)
    {
        // For the hold, y was already filled by renderRandomHold; a table wave reads its one
        // sample at phaseAtPost.
        atPost = wave == randomHoldWave ? y[post] : orvWavetableHandler::read (tables[(size_t) wave], phaseAtPost);

        if (model.invert.load())
            atPost = 1.0f - atPost;

        // Same order as shape: invert, add jitter, then square, saturate and offset with clipping.
        atPost = shapeAfterJitter (atPost + jitterAtPost);
    }

    display.countDown (values, atPost, n);
    // Returns 0 because the display was posted here, so the host neither smooths nor posts.
    return 0;
}

void OrvMod2_LfoEngine::postOutput (ModDisplayPair& values, const float* output, int numSamples) noexcept
{
    display.countDown (values, output, numSamples);
}

void OrvMod2_LfoEngine::renderRandomHold (float* y, const float* phase, int n) noexcept
{
    auto drawHold = [this]
    {
        reseedRandomly();
        heldValue = random.nextFloat();
    };

    auto previous = lastPhase;

    // Right after a reset the first sample starts a cycle, wherever the host put the phase.
    if (drawPending)
    {
        drawPending = false;
        drawHold();
        // Compared with itself, the first sample is no wrap, so the fresh draw is not followed by
        // a second draw.
        previous = phase[0];
    }

    ModPhaseWrap::walk (
        phase, n, previous, phasor.wroteRisingLine(),
        [&] (int from, int to) { std::fill (y + from, y + to, heldValue); }, [&] (int) { drawHold(); });
}

float OrvMod2_LfoEngine::shapeJitter (float* y, float amount, int n, int probe) noexcept
{
    // Jitter grows with the square of the knob: 0.5 gives a rate of 25 and a gain of about 0.167.
    const auto scaled = amount * amount * 100.0f;
    jitter.setRate (std::abs (scaled));
    jitter.setGain (scaled * 0.0066666f);
    return jitter.processBlock (y, n, probe);
}

float OrvMod2_LfoEngine::shapeAfterJitter (float y) const noexcept
{
    if (model.square.load())
        y *= y;

    if (model.saturate.load())
        y = juce::dsp::FastMathApproximations::tanh (2.0f * y);

    return clipToUnit (y + model.offset.load());
}

void OrvMod2_LfoEngine::shape (float* y, int n) noexcept
{
    if (model.invert.load())
        for (int i = 0; i < n; ++i)
            y[i] = 1.0f - y[i];

    if (const auto amount = model.jitter.load(); amount > 0.0f)
        shapeJitter (y, amount, n);

    if (model.square.load())
        for (int i = 0; i < n; ++i)
            y[i] *= y[i];

    if (model.saturate.load())
        for (int i = 0; i < n; ++i)
            y[i] = juce::dsp::FastMathApproximations::tanh (2.0f * y[i]);

    offsetAndClipToUnit (y, n, model.offset.load());
}

/*
 * Builds one engine per kind in every slot, each bound to that slot's data model and index, and
 * hands prepare, tempo and reset calls on to them. processBlock renders each slot's active kind
 * into its own channel. Slots that wrote the whole span are then smoothed together through their
 * filters, and partial writers are smoothed alone. Last, each engine that wrote posts its output.
 * setKindEngine reuses the stored spec and tempo, so an engine swapped in later starts with the
 * current settings.
 */
#include "modulation/VuvEDO2_ModEngine.h"

#include "modulation/OrvMod2_GrxEngine.h"
#include "modulation/OrvMod2_LfoEngine.h"
#include "modulation/OrvMod2_ProbLfoEngine.h"
#include "modulation/OrvMod2_SahEngine.h"
#include "modulation/OrvMod2_StepLfoEngine.h"

// The models are held by reference, so they must outlive this object.
VuvEDO2_ModEngine::VuvEDO2_ModEngine (ModGlobalData& globalModel, std::array<LfoData, numSlots>& lfoModels,
                                      std::array<ProbLfoData, numSlots>& probLfoModels,
                                      std::array<StepLfoData, numSlots>& stepLfoModels,
                                      std::array<GrxData, numSlots>& grxModels,
                                      std::array<SahData, numSlots>& sahModels)
    : globalData (globalModel)
    , lfoData (lfoModels)
    , probLfoData (probLfoModels)
    , stepLfoData (stepLfoModels)
    , grxData (grxModels)
    , sahData (sahModels)
{
    // Slot by slot, in kind order.
    for (int s = 0; s < numSlots; ++s)
    {
        auto& slot = engines[(size_t) s];
        slot[lfoKind] = std::make_unique<OrvMod2_LfoEngine> (lfoData[(size_t) s], s);
        slot[probLfoKind] = std::make_unique<OrvMod2_ProbLfoEngine> (probLfoData[(size_t) s], s);
        slot[stepLfoKind] = std::make_unique<OrvMod2_StepLfoEngine> (stepLfoData[(size_t) s], s);
        slot[envelopeKind] = std::make_unique<OrvMod2_GrxEngine> (grxData[(size_t) s], s);
        slot[sampleAndHoldKind] = std::make_unique<OrvMod2_SahEngine> (sahData[(size_t) s], s);
    }
}

VuvEDO2_ModEngine::~VuvEDO2_ModEngine() = default;

void VuvEDO2_ModEngine::setKindEngine (int slot, int kind, std::unique_ptr<OrvMod2_EngineBase> engine)
{
    // Both indices must lie in 0..count - 1; with four slots, slot 4 or -1 returns without
    // touching anything.
    if (! juce::isPositiveAndBelow (slot, numSlots) || ! juce::isPositiveAndBelow (kind, numKinds))
        return;

    // A null engine empties the kind; a slot whose active kind is empty has its channel cleared in
    // processBlock.
    if (engine != nullptr)
    {
        engine->prepare (spec);
        engine->setBpm ((float) bpm);
    }

    // Any engine already in this place is destroyed by this assignment.
    engines[(size_t) slot][(size_t) kind] = std::move (engine);
}

OrvMod2_EngineBase* VuvEDO2_ModEngine::getKindEngine (int slot, int kind) const noexcept
{
    if (! juce::isPositiveAndBelow (slot, numSlots) || ! juce::isPositiveAndBelow (kind, numKinds))
        return nullptr;

    return engines[(size_t) slot][(size_t) kind].get();
}

void VuvEDO2_ModEngine::prepare (juce::dsp::ProcessSpec& newSpec)
{
    // A new sample rate prepares the kinds anew. At the same rate a longer block only grows their
    // work blocks: a host that sends more than it announced must not restart the modulators
    // mid-song.
    const auto newRate = newSpec.sampleRate != preparedSampleRate;
    // At the same rate, a spec of 512 followed by one of 1024 takes the longer-block path; a
    // following 256 returns here and spec keeps 1024.
    const auto longer = newSpec.maximumBlockSize > spec.maximumBlockSize;

    if (! newRate && ! longer)
        return;

    spec = newSpec;
    preparedSampleRate = spec.sampleRate;

    // Only the coefficients: the filters keep their states across prepares.
    for (size_t s = 0; s < (size_t) numSlots; ++s)
    {
        for (auto& engine : engines[s])
        {
            if (engine == nullptr)
                continue;

            if (newRate)
                engine->prepare (spec);
            else
                engine->prepareLongerBlocks (spec);
        }

        filters[s].prepare (spec);
    }
}

void VuvEDO2_ModEngine::setBpm (double newBpm) { setBpm ((float) newBpm); }

void VuvEDO2_ModEngine::setBpm (float newBpm)
{
    // Stored so that setKindEngine can give a new engine the current tempo.
    bpm = newBpm;

    // Inactive kinds too, so that a kind switched in later runs at the current tempo.
    for (auto& slot : engines)
        for (auto& engine : slot)
            if (engine != nullptr)
                engine->setBpm (newBpm);
}

void VuvEDO2_ModEngine::resetKind (int kind)
{
    // kind indexes without a range check and must lie in 0..numKinds - 1.
    for (auto& slot : engines)
        if (auto& engine = slot[(size_t) kind])
            engine->reset();
}

void VuvEDO2_ModEngine::reset() { resetKind (stepLfoKind); }

void VuvEDO2_ModEngine::phaseReset()
{
    resetKind (lfoKind);
    resetKind (probLfoKind);
}

void VuvEDO2_ModEngine::processBlock (juce::dsp::AudioBlock<float>& modSignalBlock,
                                      std::array<ModDisplayPair, numSlots>& modDisplayValues, double hostPpq,
                                      bool running, int loopWrapIdx, bool loopFlag, int numSamples)
{
    using Filter = orv::orvdsp::OnePoleLp<float>;

    const auto channels = juce::jmin ((int) modSignalBlock.getNumChannels(), numSlots);
    // Both a negative count and one longer than the block are clamped, e.g. 600 against a
    // 512-sample block gives 512.
    const auto n = juce::jlimit (0, (int) modSignalBlock.getNumSamples(), numSamples);
    std::array<int, numSlots> written {};
    std::array<OrvMod2_EngineBase*, numSlots> rendering {};
    std::array<Filter*, numSlots> smoothed {};
    std::array<float*, numSlots> smoothedChannels {};
    auto numSmoothed = 0;

    for (int s = 0; s < numSlots; ++s)
    {
        auto& filter = filters[(size_t) s];

        auto& kindChanged = globalData.kindChanged[(size_t) s];

        // The relaxed load skips the write when no switch is pending, and the exchange consumes
        // the flag, so the filter resets once per switch. Without the reset the new kind would
        // glide from the old kind's output.
        if (kindChanged.load (std::memory_order_relaxed) && kindChanged.exchange (false))
            filter.reset();

        // The kind-change flag is consumed above even for slots without a channel and for empty
        // spans.
        if (s >= channels || n == 0)
            continue;

        // An out-of-range stored kind is clamped; for example, 7 plays kind 4.
        const auto kind = juce::jlimit (0, numKinds - 1, globalData.activeKind[(size_t) s].load());
        auto view = modSignalBlock.getSingleChannelBlock ((size_t) s).getSubBlock (0, (size_t) n);
        auto* engine = engines[(size_t) s][(size_t) kind].get();

        if (engine == nullptr)
        {
            view.clear();
            continue;
        }

        const auto smoothOn = globalData.smoothOn[(size_t) s].load();
        // Bit s of the read mask; the engine may skip writing a channel nobody reads.
        engine->setOutputRead ((slotsRead >> s) & 1);
        // The returned count is the number of samples written, from 0 to n. Zero leaves the slot
        // out of both smoothing and posting.
        written[(size_t) s] = engine->renderUnsmoothed (view, modDisplayValues[(size_t) s], smoothOn, hostPpq, running,
                                                        loopWrapIdx, loopFlag, n);
        rendering[(size_t) s] = engine;

        if (! smoothOn || written[(size_t) s] < 1)
            continue;

        // The slots that wrote the whole block are smoothed together below.
        if (written[(size_t) s] == n)
        {
            // With four slots this holds at most four entries, which is the most processSideBySide
            // accepts.
            smoothed[(size_t) numSmoothed] = &filter;
            smoothedChannels[(size_t) numSmoothed++] = view.getChannelPointer (0);
        }
        else
        {
            filter.processBlock (view, written[(size_t) s]);
        }
    }

    if (numSmoothed > 0)
        Filter::processSideBySide (smoothed.data(), smoothedChannels.data(), numSmoothed, n);

    // Posting comes after all smoothing, so the engines see their smoothed channels.
    for (size_t s = 0; s < (size_t) numSlots; ++s)
        if (written[s] > 0)
            rendering[s]->postOutput (modDisplayValues[s], modSignalBlock.getChannelPointer (s), written[s]);
}

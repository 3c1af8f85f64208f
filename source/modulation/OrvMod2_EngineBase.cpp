/*
 * Holds the arithmetic shared by the modulator kinds: note-value and free-knob rates, a vectorised
 * offset-and-clip and seeding of the random draws. It also holds the render call, which runs a
 * kind's renderUnsmoothed, smooths the written samples when asked and lets the kind post its
 * display values. The note table is ordered so that rates rise with the index, and the empty
 * defaults leave each kind to override only what it uses.
 */
#include "modulation/OrvMod2_EngineBase.h"

#include "orv_dsp/WideRegisters.h"

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#if ORV_WIDE_REGISTERS
#include <immintrin.h>
#endif

namespace
{
enum class NoteKind
{
    plain,
    dotted,
    triplet
};

struct NoteValue
{
    float bars;
    NoteKind kind;
};

// Ordered by falling note length: 3 bars (2 dotted), then 2 2/3 bars (4 triplet), then 2 bars, so
// a higher knob gives a faster rate. Index 0, 16 bars, gives 1/64 cycle per quarter note.
constexpr std::array<NoteValue, OrvMod2_EngineBase::numNoteValues> noteValues { {
    { 16.0f, NoteKind::plain },      { 8.0f, NoteKind::plain },        { 4.0f, NoteKind::plain },
    { 2.0f, NoteKind::dotted },      { 4.0f, NoteKind::triplet },      { 2.0f, NoteKind::plain },
    { 1.0f, NoteKind::dotted },      { 2.0f, NoteKind::triplet },      { 1.0f, NoteKind::plain },
    { 1.0f / 2, NoteKind::dotted },  { 1.0f, NoteKind::triplet },      { 1.0f / 2, NoteKind::plain },
    { 1.0f / 4, NoteKind::dotted },  { 1.0f / 2, NoteKind::triplet },  { 1.0f / 4, NoteKind::plain },
    { 1.0f / 8, NoteKind::dotted },  { 1.0f / 4, NoteKind::triplet },  { 1.0f / 8, NoteKind::plain },
    { 1.0f / 16, NoteKind::dotted }, { 1.0f / 8, NoteKind::triplet },  { 1.0f / 16, NoteKind::plain },
    { 1.0f / 32, NoteKind::dotted }, { 1.0f / 16, NoteKind::triplet }, { 1.0f / 32, NoteKind::plain },
    { 1.0f / 64, NoteKind::dotted }, { 1.0f / 32, NoteKind::triplet }, { 1.0f / 64, NoteKind::plain },
} };
}

OrvMod2_EngineBase::OrvMod2_EngineBase (int slot)
    : slotIndex (slot)
{
}

// The timer is stopped here, before the kind's members are destroyed.
OrvMod2_EngineBase::~OrvMod2_EngineBase() { stopTimer(); }

double OrvMod2_EngineBase::getSyncedCyclesPerBeat (float v) noexcept
{
    // Truncation toward zero: a small negative value still gives index 0.
    const auto index = std::isfinite (v) ? (int) juce::jlimit (-1.0f, (float) numNoteValues, v * 26.9999f) : -1;

    // Limiting to -1..27 keeps the float-to-int cast defined for huge values, and both -1 and 27
    // end here. v = 1 gives 26.9999, which truncates to 26, the last note value.
    if (! juce::isPositiveAndBelow (index, numNoteValues))
        return 0.0;

    const auto& note = noteValues[(size_t) index];
    const auto plain = 1.0 / (4.0 * (double) note.bars);

    switch (note.kind)
    {
        // For index 3, two dotted bars: plain = 1/8, times 2/3 gives 1/12 cycle per quarter note,
        // one cycle in twelve beats.
        case NoteKind::dotted: return plain * 2.0 / 3.0;
        case NoteKind::triplet: return plain * 1.5;
        case NoteKind::plain: break;
    }

    return plain;
}

float OrvMod2_EngineBase::getSyncedLfoRate (float v, float tempo) noexcept
{
    // Written as a negated comparison so that a NaN tempo also gives 0.
    if (! (tempo > 0.0f) || ! std::isfinite (tempo))
        return 0.0f;

    return (float) (getSyncedCyclesPerBeat (v) * (double) tempo / 60.0);
}

// v = 0 gives exp (-4.6051702) = 0.01 Hz, and v = 1 gives exp (2.9957324), about 20 Hz.
float OrvMod2_EngineBase::getFreeLfoRate (float v) noexcept { return std::exp (v * 7.6009026f - 4.6051702f); }

#if ORV_WIDE_REGISTERS
namespace
{
// offsetAndClipToUnit's loop eight at a time; returns how many it did.
__attribute__ ((target ("avx2"))) int offsetAndClipEightAtATime (float* y, int n, float offset) noexcept
{
    const auto offsets = _mm256_set1_ps (offset), ones = _mm256_set1_ps (1.0f), zeros = _mm256_setzero_ps();
    auto i = 0;

    for (; i + 8 <= n; i += 8)
        _mm256_storeu_ps (
            y + i, _mm256_max_ps (_mm256_min_ps (ones, _mm256_add_ps (_mm256_loadu_ps (y + i), offsets)), zeros));

    // A multiple of eight; the narrower passes go on from here.
    return i;
}
} // namespace
#endif

void OrvMod2_EngineBase::offsetAndClipToUnit (float* y, int n, float offset) noexcept
{
    auto i = 0;

#if ORV_WIDE_REGISTERS
    // The passes each start where the last one stopped. For n = 13, eight values are done here,
    // four in the four-wide loop and one in the scalar tail.
    if (orv::orvdsp::hasWideRegisters && n >= 8)
        i = offsetAndClipEightAtATime (y, n, offset);
#endif

#if defined(__SSE2__) || defined(_M_X64)
    // The processor's minimum and maximum return their second operand when either is not a number:
    // min (1, x) keeps a NaN, max (that, 0) turns it into 0, as clipToUnit does.
    const auto offsets = _mm_set1_ps (offset), ones = _mm_set1_ps (1.0f), zeros = _mm_setzero_ps();

    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps (y + i, _mm_max_ps (_mm_min_ps (ones, _mm_add_ps (_mm_loadu_ps (y + i), offsets)), zeros));
#endif

    for (; i < n; ++i)
        y[i] = clipToUnit (y[i] + offset);
}

void OrvMod2_EngineBase::setRandomSeed (juce::int64 seed)
{
    random.setSeed (seed);
    // reseedRandomly then leaves the generator alone, so the draws repeat for a given seed.
    seededForTests = true;
}

void OrvMod2_EngineBase::reseedRandomly() noexcept
{
    if (! seededForTests)
        random.setSeedRandomly();
}

void OrvMod2_EngineBase::processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

void OrvMod2_EngineBase::prepareLongerBlocks (juce::dsp::ProcessSpec& newSpec) { prepare (newSpec); }

void OrvMod2_EngineBase::process (const juce::dsp::ProcessContextReplacing<float>&) {}
void OrvMod2_EngineBase::processBlock (juce::dsp::AudioBlock<float>&, juce::MidiBuffer&) {}

void OrvMod2_EngineBase::processBlock (juce::dsp::AudioBlock<float>& block, ModDisplayPair& values,
                                       orv::orvdsp::OnePoleLp<float>& filter, bool smoothOn, double hostPpq,
                                       bool running, int loopWrapIdx, bool loopFlag, int n)
{
    const auto written = renderUnsmoothed (block, values, smoothOn, hostPpq, running, loopWrapIdx, loopFlag, n);

    // 0 means the kind posted its display values itself, so neither the filter nor postOutput
    // runs.
    if (written < 1)
        return;

    if (smoothOn)
        filter.processBlock (block, written);

    postOutput (values, block.getChannelPointer (0), written);
}

void OrvMod2_EngineBase::postOutput (ModDisplayPair&, const float*, int) noexcept {}

void OrvMod2_EngineBase::parameterChanged (const juce::String&, float) {}

void OrvMod2_EngineBase::setBpm (float newBpm) { bpm = newBpm; }

void OrvMod2_EngineBase::hiResTimerCallback() {}
void OrvMod2_EngineBase::syncToHost (double) {}

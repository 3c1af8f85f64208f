#include "sweep/SweepHost.h"

#include "processor/PluginProcessor.h"
#include "support/SongScript.h"

#include <algorithm>
#include <cmath>

namespace SongSweep
{
namespace
{
// Ardour rounds the quarter notes it gives to ticks of 1/1920; the plug-in may carry half a tick more from an earlier
// position, and one more from where it took the song from.
constexpr double ticksOff = 1.5 / 1920.0;

// An LV2 host's position as JUCE's wrapper, patched here, hands it on: its tempo as a float, and where the host's
// frames move at a speed other than 1, its frame and tempo in the plug-in's samples.
void throughTheWrapper (juce::AudioPlayHead::PositionInfo& info, double speed)
{
    info.setBpm ((double) (float) *info.getBpm() * speed);
    if (const auto frame = info.getTimeInSamples(); frame.hasValue() && speed != 1.0)
        info.setTimeInSamples (std::llround ((double) *frame / speed));
}

PositionStyle styleOf (Family family) noexcept
{
    switch (family)
    {
        case Family::vst3Ticks: return PositionStyle::rounded;
        case Family::vst3Summed: return PositionStyle::summed;
        case Family::lv2EveryCycle:
        case Family::jalv: return PositionStyle::barsAndBeatInBar;
        case Family::ardour: return PositionStyle::ardour;
        case Family::noBeat: return PositionStyle::noBeat;
        case Family::qtractor: return PositionStyle::qtractor;
        case Family::vst3: break;
    }
    return PositionStyle::exact;
}

// Ardour's map draws a ramp linear in quarter notes; the other hosts' ramps are scripted linear in time.
ScriptedTransport::RampShape rampShapeOf (Family family) noexcept
{
    return family == Family::ardour ? ScriptedTransport::RampShape::linearInQuarterNotes
                                    : ScriptedTransport::RampShape::linearInTime;
}

bool isLv2 (Family family) noexcept
{
    return family == Family::lv2EveryCycle || family == Family::jalv || family == Family::ardour
        || family == Family::qtractor;
}

bool givesBeat (Family family) noexcept
{
    return family == Family::vst3 || family == Family::vst3Ticks || family == Family::vst3Summed;
}

// The family's host: the scripted transport on the song's maps, and what the family makes of its report.
class FamilyHost : public juce::AudioPlayHead
{
public:
    FamilyHost (Family f, const Song& s)
        : transport (transportOf (f, s))
        , family (f)
        , song (s)
    {
    }

    void beginBlock (int numSamples)
    {
        transport.beginBlock (numSamples);
        report = transport.getPosition();

        if (family == Family::lv2EveryCycle && ! report.hasValue())
            report = vocabularyAt (transport.getTimeInSamples(), transport.getPpq(), transport.getReportedBpm());

        if (report.hasValue() && isLv2 (family))
            throughTheWrapper (*report, song.speed);
    }

    juce::Optional<PositionInfo> getPosition() const override { return report; }

    ScriptedTransport transport;

private:
    PositionInfo vocabularyAt (juce::int64 frame, double ppq, double bpm) const
    {
        const auto place = barAt (song.meters, ppq);
        const auto barStart = (double) place.index * place.meter.numerator * 4.0 / place.meter.denominator;

        PositionInfo info;
        // The LV2 time vocabulary counts its tempo in the meter's notes, as the transport's own reports do.
        info.setBpm (bpm * place.meter.denominator / 4.0);
        info.setTimeSignature (TimeSignature { place.meter.numerator, place.meter.denominator });
        info.setTimeInSamples (frame);
        info.setTimeInSeconds ((double) frame / song.rate);
        info.setIsPlaying (transport.isPlaying());
        info.setBarCount (place.index);
        info.setPpqPositionOfLastBarStart (barStart);
        info.setPpqPosition (barStart + place.intoBar);
        return info;
    }

    const Family family;
    const Song& song;
    juce::Optional<PositionInfo> report;
};

std::optional<Move> loopOf (const Song& song)
{
    for (const auto& move : song.moves)
        if (move.kind == Move::Kind::loop)
            return move;
    return std::nullopt;
}

// The frame a song's loop ends on, where it loops.
std::optional<juce::int64> loopEndOf (Family family, const Song& song)
{
    const auto loop = loopOf (song);
    if (! loop.has_value())
        return std::nullopt;

    auto transport = songPlacesOf (family, song);
    transport.locate (loop->endPpq);
    return transport.getTimeInSamples();
}

// The quarter notes the host's song runs over its next frames from where its transport is: up to the loop's end where
// it wraps, and from the loop's start on at the tempo there, as many passes as the frames outlast. The transport wraps
// on the loop's nearest samples.
double beatsRunOver (Family family, const ScriptedTransport& transport, const Song& song, juce::int64 frames)
{
    auto looped = transport, unlooped = transport;
    unlooped.setLooping (false);
    looped.advance ((int) frames);
    unlooped.advance ((int) frames);
    const auto loop = loopOf (song);
    if (! loop.has_value() || looped.getTimeInSamples() == unlooped.getTimeInSamples())
        return transport.beatsOver (frames);

    auto loopStart = songPlacesOf (family, song), loopEnd = loopStart;
    loopStart.locate (loop->ppq);
    loopEnd.locate (loop->endPpq);
    const auto passes = (unlooped.getTimeInSamples() - loopEnd.getTimeInSamples())
        / (loopEnd.getTimeInSamples() - loopStart.getTimeInSamples());
    return loopEnd.getPpq() - transport.getPpq() + (double) passes * (loopEnd.getPpq() - loopStart.getPpq())
        + looped.getPpq() - loopStart.getPpq();
}

juce::AudioProcessor::WrapperType formatOf (Family family) noexcept
{
    return isLv2 (family) ? juce::AudioProcessor::wrapperType_LV2 : juce::AudioProcessor::wrapperType_VST3;
}
} // namespace

ScriptedTransport transportOf (Family family, const Song& song)
{
    auto transport = songPlacesOf (family, song);
    transport.setPositionStyle (styleOf (family));
    transport.setWritesOncePerBlock (family == Family::jalv);
    transport.setRelocatesToLoopStart (isLv2 (family));
    return transport;
}

ScriptedTransport songPlacesOf (Family family, const Song& song)
{
    auto transport = transportOf (song);
    transport.setRampShape (rampShapeOf (family));
    return transport;
}

const std::vector<Family>& allFamilies()
{
    static const std::vector<Family> families { Family::vst3,          Family::vst3Ticks, Family::vst3Summed,
                                                Family::lv2EveryCycle, Family::jalv,      Family::ardour,
                                                Family::qtractor,      Family::noBeat };
    return families;
}

const char* nameOf (Family family) noexcept
{
    switch (family)
    {
        case Family::vst3: return "vst3";
        case Family::vst3Ticks: return "vst3-ticks";
        case Family::vst3Summed: return "vst3-summed";
        case Family::lv2EveryCycle: return "lv2-every-cycle";
        case Family::jalv: return "jalv";
        case Family::ardour: return "ardour";
        case Family::qtractor: return "qtractor";
        case Family::noBeat: return "no-beat";
    }
    return "?";
}

void PrintTo (Family family, std::ostream* out) { *out << nameOf (family); }

std::optional<Family> familyNamed (const std::string& name)
{
    for (const auto family : allFamilies())
        if (name == nameOf (family))
            return family;
    return std::nullopt;
}

double resolutionInQuarters (Family family) noexcept
{
    return family == Family::vst3Ticks || family == Family::ardour ? ticksOff : 0.0;
}

Song asPlayedBy (Family family, Song song, const std::vector<int>& blockSizes)
{
    if (family == Family::qtractor)
    {
        // Qtractor's tempo map holds its points on bar lines: one drawn inside a bar lies on that bar's start, where
        // a later one on the same bar replaces it.
        std::vector<Tempo> tempos;
        for (auto tempo : song.tempos)
        {
            tempo.ppq -= barAt (song.meters, tempo.ppq).intoBar;
            if (! tempos.empty() && tempos.back().ppq == tempo.ppq)
                tempos.back() = tempo;
            else
                tempos.push_back (tempo);
        }
        song.tempos = std::move (tempos);
        return song;
    }

    if (family == Family::ardour && song.speed != 1.0)
    {
        for (auto& move : song.moves)
            move.sample = song.frameAt (move.sample);
        song.length = song.frameAt (song.length);
        song.speed = 1.0;
    }

    if (family != Family::jalv)
        return song;

    // JACK's transport, stopped before the cycle it stands after a locate is over, does not roll on.
    std::vector<Move> moves;
    for (auto m = song.moves.begin(); m != song.moves.end(); ++m)
    {
        const auto locates = m->kind == Move::Kind::locate || m->kind == Move::Kind::nudge;
        const auto rollsOn = m->sample + blockSizes.front();
        if (locates)
            moves.push_back ({ m->sample, Move::Kind::stop, 0.0 });
        moves.push_back (*m);
        if (locates
            && std::none_of (std::next (m), song.moves.end(),
                             [&] (const Move& later)
                             { return later.kind == Move::Kind::stop && later.sample < rollsOn; }))
            moves.push_back ({ rollsOn, Move::Kind::play, 0.0 });
    }

    std::stable_sort (moves.begin(), moves.end(), [] (const Move& a, const Move& b) { return a.sample < b.sample; });
    song.moves = std::move (moves);
    return song;
}

std::vector<int> buffersAsPlayedBy (Family family, const Song& song, std::vector<int> blockSizes)
{
    if (family == Family::ardour)
        for (auto& size : blockSizes)
            size = juce::jmax (1, (int) std::llround (size * song.speed));
    return blockSizes;
}

Performance perform (Family family, const Song& song, const std::vector<int>& blockSizes)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (formatOf (family));
    Vuvedo2AudioProcessor p;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    if (family == Family::ardour)
        p.countBarsLikeArdour();
    SongGrid::giveEachStepAKey (p);

    FamilyHost host (family, song);
    const auto maxBlock = *std::max_element (blockSizes.begin(), blockSizes.end());
    const auto channels = juce::jmax (1, juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()));
    p.setPlayHead (&host);
    p.prepareToPlay (song.rate, maxBlock);

    juce::AudioBuffer<float> audio (channels, maxBlock);
    juce::MidiBuffer midi;
    Performance performance;
    auto move = song.moves.begin();
    size_t blockIndex = 0;

    // An LV2 host has no way to tell a plug-in of its loop: Ardour ends its cycle at the loop's end, and a JACK
    // transport moves only between cycles.
    const auto splitsAtLoopEnd = isLv2 (family) ? loopEndOf (family, song) : std::nullopt;

    for (juce::int64 start = 0; start < song.length;)
    {
        for (; move != song.moves.end() && move->sample <= start; ++move)
            apply (*move, host.transport);

        auto end = std::min (song.length, start + blockSizes[blockIndex++ % blockSizes.size()]);
        if (move != song.moves.end())
            end = std::min (end, move->sample);
        if (const auto frame = host.transport.getTimeInSamples();
            splitsAtLoopEnd.has_value() && host.transport.isPlaying() && frame < *splitsAtLoopEnd)
            while (end > start + 1 && song.frameAt (end - 1) - song.frameAt (start) >= *splitsAtLoopEnd - frame)
                --end;
        const auto n = (int) (end - start);
        const auto frames = song.frameAt (end) - song.frameAt (start);

        // The host writes its positions over its own frames.
        host.beginBlock ((int) frames);
        if (const auto written = host.getPosition(); written.hasValue())
            performance.positions.push_back ({ start, *written });
        auto& t = host.transport;
        HostBlock block { start,
                          n,
                          t.getTimeInSamples(),
                          t.isPlaying(),
                          t.getReportedBpm() * (isLv2 (family) ? song.speed : 1.0),
                          t.isPlaying() ? beatsRunOver (family, t, song, frames) : 0.0,
                          0.0,
                          t.getPpq() };

        audio.setSize (channels, n, false, false, true);
        audio.clear();
        midi.clear();
        p.processBlock (audio, midi);
        for (const auto metadata : midi)
            if (metadata.getMessage().isNoteOn())
                performance.noteOns.push_back ({ start + metadata.samplePosition, metadata.getMessage() });

        t.advance ((int) frames);
        block.bpmAtEnd = t.getBpm() * song.speed;
        block.ppqAtEnd = t.getPpq();
        block.speedFromFrames = givesBeat (family) ? song.speed : 1.0;
        performance.blocks.push_back (block);
        start = end;
    }

    p.releaseResources();
    p.setPlayHead (nullptr);
    return performance;
}
} // namespace SongSweep

#include "transport/HostSpeed.h"

#include "transport/HostResolution.h"

#include <cmath>
#include <limits>

double HostSpeed::next (const juce::AudioPlayHead::PositionInfo& position, int numSamples, double sampleRate,
                        bool fromALanding) noexcept
{
    const auto frame = position.getTimeInSamples();
    const auto ppq = position.getPpqPosition();
    const auto bpm = position.getBpm();
    if (! (frame.hasValue() && ppq.hasValue() && bpm.hasValue() && sampleRate > 0.0))
    {
        last.reset();
        return speed;
    }

    const Block block { *frame, *ppq, *bpm, numSamples };
    if (last.has_value() && last->length > 0)
    {
        const auto moved = block.frame - last->frame;
        const auto beatsPerFrame = last->bpm / 60.0 / sampleRate;
        const auto tolerance = HostResolution::moveError (HostResolution::reportingTolerance (beatsPerFrame, true));
        // A block that began before the host's loop end may have wrapped any number of times where its song could
        // have run on, within the fastest pace, to where it now is a whole loop on; one that began past it plays on,
        // as a host wraps only where its song crosses the loop end.
        const auto loop = position.getLoopPoints();
        const auto mayWrap = position.getIsLooping() && loop.hasValue() && last->ppq < loop->ppqEnd
            && block.ppq + (loop->ppqEnd - loop->ppqStart)
                <= last->ppq + HostPaceBounds::fastest * last->length * beatsPerFrame + tolerance;
        // From a start or a landing the song may run on at any pace forward, as inside a ramp far steeper than the
        // tempo the host reports gives.
        const auto fastest = fromALanding ? std::numeric_limits<double>::infinity() : HostPaceBounds::fastest;
        const auto songMoved = block.ppq - last->ppq;
        const auto withTheSong = block.bpm == last->bpm && moved > 0 && ! mayWrap
            && songMoved >= HostPaceBounds::slowest * (double) moved * beatsPerFrame - tolerance
            && songMoved <= fastest * (double) moved * beatsPerFrame + tolerance;

        // A move on at the stretch's speed, within a frame and the frame by which the stretch's own rounding may put
        // its speed off over the move, goes on with it; any other along which the song moved with the frames begins a
        // stretch, and one along which it did not begins none.
        const auto stretchSpeed = stretch.samples > 0 ? (double) stretch.frames / (double) stretch.samples : 0.0;
        const auto goesOn = withTheSong && stretch.samples > 0
            && std::abs ((double) moved - stretchSpeed * last->length)
                <= (double) HostResolution::frameRounding * (1.0 + (double) last->length / (double) stretch.samples);

        if (goesOn)
        {
            stretch.frames += moved;
            stretch.samples += last->length;
            stretch.moves += 1;
        }
        else
        {
            // A speed moves the frames alike block after block: where they stand next, or move with the song at
            // another pace, a first move with the song off the block's own pace was a nudge or a relocation; it
            // showed no speed, the host's is still the 1 none but that move has put off, and the first stretch is
            // still to come. A jump or a wrap after it tells nothing of it.
            const auto showedNoSpeed = firstStretch && stretch.moves == 1
                && std::abs (stretch.frames - stretch.samples) > HostResolution::frameRounding
                && (moved == 0 || withTheSong);
            if (showedNoSpeed)
                speed = 1.0;
            firstStretch = firstStretch && (stretch.moves == 0 || showedNoSpeed);
            stretch = withTheSong ? Stretch { moved, last->length, 1 } : Stretch {};
        }

        // A speed the stretch shows within its bounds, off the one held beyond what the frames' rounding explains, is
        // the host's; frames that keep to the block within that rounding move at 1. The stretch the host's first move
        // with its song begins shows a speed above 1 from that move on: a relocation forward moves the beat along the
        // frames too, but nothing shown yet tells one from a speed, and the next move or stretch mends it. Frames that
        // moved by less than the block went back from where it ran on to, as a nudge back does: that is a jump until a
        // stretch shows a speed.
        const auto shown = stretch.samples > 0 ? (double) stretch.frames / (double) stretch.samples : 0.0;
        const auto inBounds = shown >= HostPaceBounds::slowest && shown <= HostPaceBounds::fastest;
        const auto keepsToTheSpeed = std::abs ((double) stretch.frames - speed * (double) stretch.samples)
            <= (double) HostResolution::frameRounding;
        if (inBounds
            && ((stretch.moves >= movesThatShowASpeed && ! keepsToTheSpeed)
                || (firstStretch && stretch.moves > 0 && stretch.moves < movesThatShowASpeed
                    && stretch.frames > stretch.samples)))
            speed = std::abs (stretch.frames - stretch.samples) <= HostResolution::frameRounding ? 1.0 : shown;
    }

    last = block;
    return speed;
}

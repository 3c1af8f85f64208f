#pragma once

#include "transport/HostMove.h"

#include <optional>

/** What a host said of its song for a block, as the reading of its family makes of it, in one shape whatever the
    family: where the song lies at the block's start, in quarter notes, and the tempo it moves at from there, in quarter
    notes a minute, as a position carries them (a pace per sample would be turned back into them, and the round trip
    moves a tempo by a rounding that the verdict's test of a tempo kept would read), none where the host gave none and
    its reading makes none; where the reading alone tells it, how the host moved into the block; and a point inside the
    block from which the song goes on at another tempo.
*/
struct HostReport
{
    double ppq = 0.0;
    std::optional<double> bpm;

    std::optional<HostMove> moved;

    // A point inside the block: the sample of the block it lies on, the song there and the tempo from there.
    struct Point
    {
        int sample = 0;
        double ppq = 0.0, bpm = 0.0;
    };
    std::optional<Point> point;
};

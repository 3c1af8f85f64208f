#pragma once

// The paces, as shares of the tempo a host reports, between which its song may move and still move on: the song of
// a host that reports a ramp at its first tempo, or whose tempo counts another note than the quarter, moves at a pace
// its tempo does not give. Beyond them the host jumped.
struct HostPaceBounds
{
    static constexpr double slowest = 0.25, fastest = 4.0;

    static bool hold (double pace, double tempo) noexcept { return pace >= slowest * tempo && pace <= fastest * tempo; }
};

#pragma once

// One active modulation routing. target is a BlkModTarget code, or the controller number in the
// control-change list. depth is already curved to -1..1; a target receives
// ((1 - min) * signal * range + min) * depth.
struct ModAssignment
{
    int row = 0;
    int source = 0;
    int target = 0;
    float depth = 0.0f;
    float min = 0.0f;
    float range = 0.0f;
};

#pragma once

// How a host states its beat position: worked out from the sample count, rounded to 1/1920 of a quarter
// note (as Ardour gives a VST3), or summed block by block (each block adds its length to the last position).
enum class PositionStyle
{
    exact,
    rounded,
    summed
};

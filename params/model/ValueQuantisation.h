#pragma once

/*  The musical grids a parameter value can be held to: note lengths, whole, even and odd numbers,
    unit fractions and the notes of a scale. Pure functions, safe on any thread.
*/

/** Magnitudes below this count as 0 before any grid is applied (a 1/256 measure). */
inline constexpr double smallestQuantisedMagnitude = 1.0 / 256.0;

/** 0 for 0, otherwise 2 raised to floor (log2 |x| + 0.5); always positive. */
double nearestPowerOfTwo (double x) noexcept;

/** Snaps x to the grid of the given kind, keeping its sign.

    2 dotted, 3 straight, 4 triplet, 5 a mix of these, 6 nearest whole number, 7 next even
    number, 8 even numbers kept and odd ones raised, 9 as 6 with negatives giving 0, 10 whole
    numbers above 1 and unit fractions below, 11 the series 1, 6, 11, ... Any other kind leaves
    x unchanged.
*/
double quantiseValue (double x, int kind) noexcept;

/** Moves x up to the next whole semitone of the scale given by mask (bit n: n semitones above
    root). A mask of 1 or less leaves x unchanged.
*/
double snapToScale (int root, int mask, double x) noexcept;

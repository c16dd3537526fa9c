// The factors that round a bound up or down, for the proofs.
#ifndef MATINV_MATRIX_DIRECTED_ROUNDING_H
#define MATINV_MATRIX_DIRECTED_ROUNDING_H

// The factors that turn a chain of roundings of nonnegative doubles into a
// bound: each rounding to nearest loses at most a factor (1 - 2^-53), so a
// chain of at most 1000 of them, times kUp with one more rounding of its
// own, stays above the exact result (kDown: below it). kUp leaves the
// result above what it proves by a relative 2^-41 at least, room for a
// caller to scale it in double.
inline constexpr double kUp = 1.0 + 0x1p-40;
inline constexpr double kDown = 1.0 - 0x1p-40;

#endif  // MATINV_MATRIX_DIRECTED_ROUNDING_H

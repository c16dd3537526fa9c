// Arithmetic modulo primes below 2^31.
#ifndef MATINV_EXACT_MODULAR_ARITHMETIC_H
#define MATINV_EXACT_MODULAR_ARITHMETIC_H

#include <cstdint>

#include "matrix.h"

// Arithmetic modulo primes below 2^31, whose products fit in 64 bits.

// Returns a^-1 modulo the prime `p`, for a not divisible by p.
std::uint32_t reciprocal_modulo(std::uint32_t a, std::uint32_t p);
// Returns a^-1 modulo `m`, a product of primes below 2^31 that do not
// divide a.
std::uint64_t reciprocal_modulo(std::uint64_t a, std::uint64_t m);
// Returns a b modulo m, m below 2^63.
std::uint64_t multiply_modulo(std::uint64_t a, std::uint64_t b, std::uint64_t m);

// A square of residues with room for MAX_DIM rows and columns.
using ResidueSquare = std::uint32_t[MAX_DIM][MAX_DIM];

// Inverts the leading n x n block of `m` modulo the prime `p` in place, by
// Gauss-Jordan elimination, and returns its determinant modulo p. Where
// that is 0, m holds no inverse.
std::uint32_t invert_matrix_modulo(ResidueSquare& m, int n, std::uint32_t p);

#endif  // MATINV_EXACT_MODULAR_ARITHMETIC_H

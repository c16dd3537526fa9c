// The digit audit of the accuracy benchmark.
#ifndef MATINV_BENCH_DIGIT_AUDIT_H
#define MATINV_BENCH_DIGIT_AUDIT_H

// Audits the program's claims about the printed digits of the inverse
// against exact inverses in rational arithmetic (GMP), on corpora of typed
// matrices: small integers, two-decimal numbers, and matrices of condition
// 10 to 10^10 typed with 3, 5 and 7 significant digits. Prints, per
// corpus, the elements decided by the float inverse's enclosures, by the
// exact inverse, and left undecided; the runs whose printed digits are not
// the exact ones, and whether the program named them; and its false
// claims: an enclosure's digit that is not the exact one, an undecided
// element outside the two it names, a count or a named digit that is not
// the exact one, a singular matrix not told (or an invertible one called
// singular), or a bound below the exact relative error. Returns the number
// of false claims.
int audit_digits(int per_size);

#endif  // MATINV_BENCH_DIGIT_AUDIT_H

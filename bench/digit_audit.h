#ifndef MATINV_BENCH_DIGIT_AUDIT_H
#define MATINV_BENCH_DIGIT_AUDIT_H

// Audits the program's claims about the printed digits of the inverse
// against exact inverses in rational arithmetic (GMP), on corpora of typed
// matrices: small integers, two-decimal numbers, and matrices of condition
// 10 to 10^10 typed with 3, 5 and 7 significant digits. Prints, per
// corpus, the elements proved by the float inverse's residuals, by the
// refined inverse's, by an exact row or column (ties), and left undecided; the runs whose printed
// digits are not the exact ones, and whether the program named them; and its false claims: a proved
// digit that is not the exact one, an undecided element outside the two it names, or a proved bound
// below the exact relative error. Returns the number of false claims.
int audit_digits(int per_size);

#endif  // MATINV_BENCH_DIGIT_AUDIT_H

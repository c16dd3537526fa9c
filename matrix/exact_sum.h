// Exact sums of doubles: TwoSum.
#ifndef MATINV_MATRIX_EXACT_SUM_H
#define MATINV_MATRIX_EXACT_SUM_H

// Knuth's TwoSum: sum = fl(a + b), and a + b = sum + error exactly, in
// round-to-nearest without overflow.
inline void two_sum(double a, double b, double& sum, double& error) {
  sum = a + b;
  const double back = sum - a;
  error = (a - (sum - back)) + (b - back);
}

// A sum of doubles kept exactly as a nonoverlapping expansion (Shewchuk,
// "Adaptive Precision Floating-Point Arithmetic", Grow-Expansion), of at
// most kTerms terms: its sign is that of its largest nonzero component.
// Exact in round-to-nearest without overflow; code that uses it must be
// compiled without contraction into fused multiply-adds.
class ExactSum {
 public:
  static constexpr int kTerms = 48;

  void add(double term) {
    double carry = term;
    for (int i = 0; i < count_; ++i) {
      double sum = 0.0;
      two_sum(carry, components_[i], sum, components_[i]);
      carry = sum;
    }
    components_[count_++] = carry;
  }

  // Returns -1, 0 or 1: the sign of the exact sum.
  int sign() const {
    for (int i = count_ - 1; i >= 0; --i) {
      if (components_[i] != 0.0) {
        return components_[i] > 0.0 ? 1 : -1;
      }
    }
    return 0;
  }

 private:
  double components_[kTerms] = {};
  int count_ = 0;
};

#endif  // MATINV_MATRIX_EXACT_SUM_H

// The exact inverse's budget estimate for a matrix file, for the exact-path benchmark.
//
// Reads "n" and the n x n elements as texts, as the program reads them,
// computes the exact inverse as the program would, and prints the primes
// used and the estimate of the whole run's instructions, with and without
// fractions:  exact_estimate < matrix.txt
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "rational_inverse.h"
#include "text_value.h"

int main() {
  int n = 0;
  if (std::scanf("%d", &n) != 1 || n < 1 || n > MAX_DIM) {
    std::fprintf(stderr, "exact_estimate: no dimension from 1 to %d\n", MAX_DIM);
    return 1;
  }
  std::string texts;
  std::vector<std::string> words;
  char word[512];
  while (static_cast<int>(words.size()) < n * n && std::scanf("%511s", word) == 1) {
    words.emplace_back(word);
    texts += words.back() + " ";
  }
  if (!BigInteger::available()) {
    std::fprintf(stderr, "exact_estimate: GMP's library could not be loaded\n");
    return 1;
  }
  TextValueReader reader(texts);
  std::vector<std::string> digits(words.size());
  auto numbers = std::make_unique<ExactNumber[][MAX_DIM]>(MAX_DIM);
  for (std::size_t k = 0; k < words.size(); ++k) {
    digits[k].assign(words[k].size() + 1, '\0');
    TextValue value;
    if (!reader.next(digits[k].data(), value)) {
      std::fprintf(stderr, "exact_estimate: %s has no exact value\n", words[k].c_str());
      return 1;
    }
    numbers[k / static_cast<std::size_t>(n)][k % static_cast<std::size_t>(n)] = {value, 0};
  }
  // The estimate of a whole run with three decimals, and with fractions.
  const auto& square = *reinterpret_cast<const ExactNumber(*)[MAX_DIM][MAX_DIM]>(numbers.get());
  double estimates[2] = {};
  std::uint64_t primes = 0;
  for (const bool fractions : {false, true}) {
    auto inverse = std::make_unique<ExactInverse>(fractions);
    int element = -1;
    const ExactInverse::Outcome outcome = inverse->compute(square, n, element);
    if (outcome != ExactInverse::Outcome::kInvertible &&
        outcome != ExactInverse::Outcome::kTooLong) {
      std::fprintf(stderr, "exact_estimate: not invertible, or its exponents beyond the limit\n");
      return 1;
    }
    estimates[fractions ? 1 : 0] = inverse->estimate();
    primes = inverse->primes_used();
  }
  std::printf("%llu %.0f %.0f\n", static_cast<unsigned long long>(primes), estimates[0],
              estimates[1]);
  return 0;
}

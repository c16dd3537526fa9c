// What --exact and --fractions print: the exact inverse and its check.
#include "exact_report.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <utility>

#include "diagnostic_line.h"
#include "exact_detour.h"
#include "exact_text.h"
#include "memory_exhausted.h"
#include "verdict.h"

namespace {

constexpr std::size_t kFieldWidth = 10;

// The text of a fraction in lowest terms, "p/q", or "p" where q is 1, in
// storage of its own.
class FractionText {
 public:
  FractionText() = default;
  FractionText(const FractionText&) = delete;
  FractionText& operator=(const FractionText&) = delete;
  ~FractionText() { std::free(text_); }

  // Sets the text of `numerator` over the denominator whose text is
  // `denominator`, "" where it is 1.
  void set(const BigInteger& numerator, std::string_view denominator) {
    const DecimalText top(numerator);
    const std::size_t bottom_room = denominator.empty() ? 0 : denominator.size() + 1;
    text_ = static_cast<char*>(allocate(top.view().size() + bottom_room + 1));
    char* end = std::copy(top.view().begin(), top.view().end(), text_);
    if (!denominator.empty()) {
      *end++ = '/';
      end = std::copy(denominator.begin(), denominator.end(), end);
    }
    length_ = static_cast<std::size_t>(end - text_);
  }

  std::size_t length() const { return length_; }

  // Writes the text on `out`, right-aligned in a field of at least `width`.
  void write_field(std::FILE* out, std::size_t width) const {
    for (std::size_t k = length_; k < width; ++k) {
      std::fputc(' ', out);
    }
    std::fwrite(text_, 1, length_, out);
  }

 private:
  char* text_ = nullptr;
  std::size_t length_ = 0;
};

// Brings p / q (q > 0) to lowest terms: 0 and q / q, as the check mostly
// holds, without a gcd of long numbers.
void reduce(BigInteger& p, BigInteger& q) {
  if (p.sign() == 0 || p == q) {
    p.set(p.sign());
    q.set(1);
    return;
  }
  const BigInteger divisor = BigInteger::gcd(p, q);
  p.divide_exactly(divisor);
  q.divide_exactly(divisor);
}

// Writes n x n fractions in lowest terms, right-aligned to their common
// width, at least kFieldWidth. A column's elements mostly share one
// denominator, whose text is written once.
template <typename Fractions>
void write_fractions(std::FILE* out, int n, const Fractions& fractions) {
  FractionText texts[MAX_DIM][MAX_DIM];
  std::size_t width = kFieldWidth;
  const BigInteger one(1);
  for (int j = 0; j < n; ++j) {
    std::optional<DecimalText> last_text;
    const BigInteger* last = nullptr;
    for (int i = 0; i < n; ++i) {
      const BigInteger& q = fractions.denominators[i][j];
      if (!(q == one) && (last == nullptr || !(q == *last))) {
        last_text.emplace(q);
        last = &q;
      }
      texts[i][j].set(fractions.numerators[i][j], q == one ? "" : last_text->view());
      width = texts[i][j].length() > width ? texts[i][j].length() : width;
    }
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      texts[i][j].write_field(out, width);
      std::fputc(' ', out);
    }
    std::fputc('\n', out);
  }
}

// Writes the n x n elements that `element` gives in thousandths, as a
// ThousandthsWriter, each as "%10.3f " shows it.
template <typename Element>
void write_thousandths(std::FILE* out, int n, Element element) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      element(i, j).write_field(out, kFieldWidth);
      std::fputc(' ', out);
    }
    std::fputc('\n', out);
  }
}

}  // namespace

// Two big integers an element, on the heap.
struct ExactReport::Fractions {
  BigInteger numerators[MAX_DIM][MAX_DIM];
  BigInteger denominators[MAX_DIM][MAX_DIM];
};

ExactReport::ExactReport(DialogueOptions::Inverse style, ExactDetour& exact, int n)
    : style_(style), exact_(exact), n_(n) {}

ExactReport::~ExactReport() {
  if (fractions_ != nullptr) {
    fractions_->~Fractions();
    std::free(fractions_);
  }
}

ExactReport::Fractions& ExactReport::fractions() {
  if (fractions_ == nullptr) {
    // malloc, as operator new would bring in the exception machinery.
    void* room = allocate(sizeof(Fractions));
    fractions_ = ::new (room) Fractions;
  }
  return *fractions_;
}

bool ExactReport::solve(std::FILE* out, std::FILE* err, const Matrix& a, int n,
                        ExactDetour& exact) {
  const ExactAnswer& answer = exact.answer();
  DiagnosticLine line;
  line << "matinv: ";
  switch (answer.outcome) {
    case ExactAnswer::Outcome::kInvertible:
      return true;
    case ExactAnswer::Outcome::kSingular:
    case ExactAnswer::Outcome::kNotSought:
      return false;
    case ExactAnswer::Outcome::kNoExactValue: {
      const int i = answer.element / n;
      const int j = answer.element % n;
      element_name(line, answer.element, n)
          << (std::isfinite(a[i][j]) ? " was not read" : " is not a finite number")
          << ", so A has no exact inverse";
      break;
    }
    case ExactAnswer::Outcome::kDeclined:
    case ExactAnswer::Outcome::kUnavailable:
      append_why_not_computed(line << "the exact inverse of A as typed was not computed, as ",
                              answer, n);
      exact.set_reason_told();
      break;
  }
  line << "; the inverse printed is single precision's";
  write_diagnostic(out, err, line.finish());
  return false;
}

void ExactReport::write_inverse(std::FILE* out) {
  const ExactInverse& inverse = exact_.inverse();
  if (style_ == DialogueOptions::Inverse::kFractions) {
    Fractions& fractions = this->fractions();
    inverse.lowest_terms(fractions.numerators, fractions.denominators);
    write_fractions(out, n_, fractions);
    return;
  }
  // Each column's factor, times 1000, and denominator, once; room for
  // every element in turn, which grows once.
  BigInteger factors[MAX_DIM];
  BigInteger denominators[MAX_DIM];
  for (int j = 0; j < n_; ++j) {
    inverse.column(j, factors[j], denominators[j]);
    factors[j] *= 1000U;
  }
  BigInteger numerator;
  BigInteger remainder;
  write_thousandths(out, n_, [&](int i, int j) {
    numerator.set(0);
    numerator.add_product(inverse.adjugate(i, j), factors[j]);
    const bool negative = numerator.sign() < 0;
    round_quotient(numerator, denominators[j], printed_[i][j], remainder);
    printed_fits_[i][j] = printed_[i][j].fits(printed_small_[i][j]);
    return printed_fits_[i][j] ? ThousandthsWriter(printed_small_[i][j], negative)
                               : ThousandthsWriter(printed_[i][j], negative);
  });
}

void ExactReport::tell_if_layout_hides_inverse(std::FILE* out, std::FILE* err) const {
  if (style_ == DialogueOptions::Inverse::kFractions) {
    return;
  }
  const ExactInverse& inverse = exact_.inverse();
  PrintedDigits most = PrintedDigits::kNone;
  double largest = 0.0;
  // The largest element exactly, for elements that double cannot tell apart.
  BigInteger largest_numerator(0);
  BigInteger largest_denominator(1);
  BigInteger numerator;
  BigInteger denominator;
  for (int i = 0; i < n_; ++i) {
    for (int j = 0; j < n_; ++j) {
      const std::int64_t printed = printed_small_[i][j];
      most = std::max(
          most, printed_fits_[i][j] && printed >= -9 && printed <= 9
                    ? printed_digits(static_cast<std::uint64_t>(printed < 0 ? -printed : printed))
                    : PrintedDigits::kMore);
      if (most == PrintedDigits::kMore) {
        return;
      }
      inverse.element(i, j, numerator, denominator);
      const double value = approximate_quotient(numerator, denominator);
      if (std::fabs(value) > std::fabs(largest) ||
          (std::fabs(value) == std::fabs(largest) &&
           exceeds_in_magnitude(numerator, denominator, largest_numerator, largest_denominator))) {
        largest = value;
        largest_numerator = numerator;
        largest_denominator = denominator;
      }
    }
  }
  // Three significant digits, "about": the exact value has more. Below
  // double's range its approximation is 0.
  char text[32];
  const int length = largest == 0.0 ? std::snprintf(text, sizeof text, "below 1e-323 in magnitude")
                                    : std::snprintf(text, sizeof text, "about %.3g", largest);
  tell_what_three_decimals_hide(out, err, most,
                                std::string_view(text, static_cast<std::size_t>(length)), true);
}

bool ExactReport::check_in_128_bits(const std::int64_t (&row)[MAX_DIM], std::int64_t denominator,
                                    int j, std::int64_t& rounded, bool& negative) const {
  __extension__ using Int128 = __int128;
  Int128 sum = 0;
  for (int k = 0; k < n_; ++k) {
    const Int128 term = static_cast<Int128>(row[k]) * printed_small_[k][j];
    if (!printed_fits_[k][j] || __builtin_add_overflow(sum, term, &sum)) {
      return false;
    }
  }
  // sum / denominator rounded to the nearest, ties to even.
  Int128 quotient = sum / denominator;
  Int128 remainder = sum % denominator;
  if (remainder < 0) {
    quotient -= 1;
    remainder += denominator;
  }
  if (2 * remainder > denominator || (2 * remainder == denominator && (quotient & 1) != 0)) {
    quotient += 1;
  }
  if (quotient < INT64_MIN || quotient > INT64_MAX) {
    return false;
  }
  rounded = static_cast<std::int64_t>(quotient);
  negative = sum < 0;
  return true;
}

void ExactReport::write_check(std::FILE* out) {
  // Row i of A over its common denominator, reused across the columns.
  BigInteger row[MAX_DIM];
  BigInteger row_denominator;
  int row_index = -1;
  const auto load_row = [&](int i) {
    if (i != row_index) {
      exact_.typed_row(i, row, row_denominator);
      row_index = i;
    }
  };
  if (style_ == DialogueOptions::Inverse::kFractions) {
    // The inverse's numerators, and each column's one denominator, once.
    const ExactInverse& inverse = exact_.inverse();
    static_assert(sizeof(BigInteger) * MAX_DIM * (MAX_DIM + 1) < 16384, "a frame of fair size");
    BigInteger numerators[MAX_DIM][MAX_DIM];
    BigInteger denominators[MAX_DIM];
    BigInteger factor;
    for (int j = 0; j < n_; ++j) {
      inverse.column(j, factor, denominators[j]);
      for (int k = 0; k < n_; ++k) {
        numerators[k][j].set(0);
        numerators[k][j].add_product(inverse.adjugate(k, j), factor);
      }
    }
    Fractions& check = fractions();
    for (int i = 0; i < n_; ++i) {
      load_row(i);
      for (int j = 0; j < n_; ++j) {
        BigInteger& numerator = check.numerators[i][j];
        BigInteger& denominator = check.denominators[i][j];
        numerator.set(0);
        for (int k = 0; k < n_; ++k) {
          numerator.add_product(row[k], numerators[k][j]);
        }
        denominator = denominators[j];
        denominator *= row_denominator;
        reduce(numerator, denominator);
      }
    }
    write_fractions(out, n_, check);
    return;
  }
  // The row's terms in 64 bits, where they fit, which most do.
  std::int64_t small_row[MAX_DIM];
  std::int64_t small_denominator = 0;
  bool row_fits = false;
  int small_index = -1;
  write_thousandths(out, n_, [&](int i, int j) {
    // 1000 (A Y)_ij = sum_k A_ik printed_kj, Y the inverse as printed.
    load_row(i);
    if (small_index != i) {
      small_index = i;
      row_fits = row_denominator.fits(small_denominator);
      for (int k = 0; k < n_ && row_fits; ++k) {
        row_fits = row[k].fits(small_row[k]);
      }
    }
    std::int64_t rounded = 0;
    bool negative = false;
    if (row_fits && check_in_128_bits(small_row, small_denominator, j, rounded, negative)) {
      return ThousandthsWriter(rounded, negative);
    }
    BigInteger sum(0);
    for (int k = 0; k < n_; ++k) {
      sum.add_product(row[k], printed_[k][j]);
    }
    return ThousandthsWriter(round_quotient(sum, row_denominator), sum.sign() < 0);
  });
}

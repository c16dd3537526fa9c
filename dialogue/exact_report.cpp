/*
 * Solves for the exact rational inverse of A, then prints that inverse and the product of A with
 * it, either as fractions or rounded to thousandths. ExactReport::solve has to come first, since
 * it sets the size and the exact result that both writers read. In the thousandths style
 * write_inverse must also run before write_check, because it stores the rounded elements that the
 * check multiplies. Both writers hand a callback to a shared template, which asks for each element
 * in row order and takes care of the layout.
 */
#include "exact_report.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "diagnostic_line.h"
#include "exact_text.h"

namespace {

constexpr std::size_t kFieldWidth = 10;

// The text of a fraction in lowest terms, "p/q", or "p" where q is 1, in
// storage of its own.
class FractionText {
 public:
  FractionText() = default;
  // The object owns text_, so a copied pointer would be freed twice.
  FractionText(const FractionText&) = delete;
  FractionText& operator=(const FractionText&) = delete;
  ~FractionText() { std::free(text_); }

  // Sets the text of numerator / denominator (denominator > 0).
  void set(BigInteger numerator, BigInteger denominator) {
    // For a zero numerator the divisor is the denominator itself, so 0/7 becomes 0/1 and prints as
    // "0"; 6/4 has divisor 2 and prints as "3/2".
    const BigInteger divisor = BigInteger::gcd(numerator, denominator);
    if (divisor.sign() != 0) {
      numerator.divide_exactly(divisor);
      denominator.divide_exactly(divisor);
    }
    const bool whole = denominator == BigInteger(1);
    const DecimalText top(numerator);
    // Room for the slash and the most digits the denominator can take; length_ later counts only
    // those written.
    const std::size_t bottom_room = whole ? 0 : denominator.decimal_length_bound() + 1;
    text_ = static_cast<char*>(std::malloc(top.view().size() + bottom_room + 1));
    if (text_ == nullptr) {
      std::abort();  // out of memory, as the big integers themselves would end
    }
    length_ =
        static_cast<std::size_t>(std::copy(top.view().begin(), top.view().end(), text_) - text_);
    if (!whole) {
      text_[length_++] = '/';
      length_ += denominator.write_decimal(text_ + length_);
    }
  }

  std::size_t length() const { return length_; }

  // Writes the text on `out`, right-aligned in a field of at least `width`.
  void write_field(std::FILE* out, std::size_t width) const {
    // A text as long as the field or longer gets no padding and is written whole; "3/2" in a field
    // of 10 gets seven spaces.
    for (std::size_t k = length_; k < width; ++k) {
      std::fputc(' ', out);
    }
    std::fwrite(text_, 1, length_, out);
  }

 private:
  char* text_ = nullptr;
  std::size_t length_ = 0;
};

// Writes the n x n fractions that `element` gives (numerator, denominator),
// right-aligned to their common width, at least kFieldWidth.
template <typename Element>
void write_fractions(std::FILE* out, int n, Element element) {
  // Every text is built and kept before the first is written, as the common width is known only
  // once the longest has been seen.
  FractionText texts[MAX_DIM][MAX_DIM];
  std::size_t width = kFieldWidth;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      BigInteger numerator;
      BigInteger denominator;
      element(i, j, numerator, denominator);
      texts[i][j].set(std::move(numerator), std::move(denominator));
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

// Writes the n x n elements that `element` gives in thousandths (setting
// whether the value before rounding is negative), each as "%10.3f " shows
// it.
template <typename Element>
void write_thousandths(std::FILE* out, int n, Element element) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      bool negative = false;
      const BigInteger thousandths = element(i, j, negative);
      // The sign is passed separately because rounding can lose it: -1/3000 rounds to 0
      // thousandths, which printf would show as "-0.000".
      ThousandthsWriter(thousandths, negative).write_field(out, kFieldWidth);
      std::fputc(' ', out);
    }
    std::fputc('\n', out);
  }
}

}  // namespace

bool ExactReport::solve(std::FILE* out, std::FILE* err, const Matrix& a, int n,
                        const TypedMatrixRecord& typed) {
  n_ = n;
  const ExactAnswer answer = solve_exactly(a, n, typed, exact_);
  if (answer.outcome == ExactAnswer::Outcome::kInvertible) {
    return true;
  }
  tell_why_not(out, err, answer, a, n);
  return false;
}

void ExactReport::tell_why_not(std::FILE* out, std::FILE* err, const ExactAnswer& answer,
                               const Matrix& a, int n) {
  DiagnosticLine line;
  line << "matinv: ";
  // Outcomes that need no line return here, before write_diagnostic is reached.
  switch (answer.outcome) {
    case ExactAnswer::Outcome::kInvertible:
    case ExactAnswer::Outcome::kSingular:
    case ExactAnswer::Outcome::kNotSought:
      return;
    case ExactAnswer::Outcome::kNoExactValue: {
      // The element index counts in row order: with n = 3, index 5 is row 1, column 2, both from
      // 0.
      const int i = answer.element / n;
      const int j = answer.element % n;
      element_name(line, answer.element, n)
          << (std::isfinite(a[i][j]) ? " was not read" : " is not a finite number")
          << ", so A has no exact inverse; the inverse printed is single precision's";
      break;
    }
    case ExactAnswer::Outcome::kDeclined:
    case ExactAnswer::Outcome::kUnavailable:
      line << "the exact inverse of A as typed was not computed, as ";
      if (answer.outcome == ExactAnswer::Outcome::kUnavailable) {
        // A declined answer blames a single element where its index is 0 or more; a negative index
        // means the work as a whole was too long.
        line << "GMP's library could not be loaded";
      } else if (answer.element >= 0) {
        element_name(line, answer.element, n) << " has over 200 significant digits";
      } else {
        line << "it would take too long";
      }
      line << "; the inverse printed is single precision's";
      break;
  }
  write_diagnostic(out, err, line.finish());
}

void ExactReport::write_inverse(std::FILE* out) {
  if (style_ == DialogueOptions::Inverse::kFractions) {
    write_fractions(out, n_, [this](int i, int j, BigInteger& numerator, BigInteger& denominator) {
      exact_.element(i, j, numerator, denominator);
    });
    return;
  }
  write_thousandths(out, n_, [this](int i, int j, bool& negative) {
    BigInteger numerator;
    BigInteger denominator;
    exact_.element(i, j, numerator, denominator);
    // Taken before rounding, while a small negative value still has its sign.
    negative = numerator.sign() < 0;
    // Scaling first makes the rounded quotient a count of thousandths: 1/3 becomes 1000/3, then
    // 333, printed as 0.333.
    numerator *= 1000U;
    printed_[i][j] = round_quotient(numerator, denominator);
    return printed_[i][j];
  });
}

void ExactReport::write_check(std::FILE* out) const {
  if (style_ == DialogueOptions::Inverse::kFractions) {
    write_fractions(out, n_, [this](int i, int j, BigInteger& numerator, BigInteger& denominator) {
      exact_.product_with_inverse(i, j, numerator, denominator);
    });
    return;
  }
  // Multiplies the rounded elements, so the check shows what rounding cost: for A = 3 the printed
  // 0.333 gives 0.999, where the fractions give 1.
  write_thousandths(out, n_, [this](int i, int j, bool& negative) {
    return exact_.product_in_thousandths(printed_, i, j, negative);
  });
}

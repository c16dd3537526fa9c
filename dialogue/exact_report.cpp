#include "exact_report.h"

#include <cmath>

#include "diagnostic_line.h"
#include "exact_text.h"

namespace {

constexpr std::size_t kFieldWidth = 10;

// A fraction in lowest terms, written "p/q", or "p" where q is 1.
class FractionText {
 public:
  FractionText(BigInteger numerator, BigInteger denominator) {
    const BigInteger divisor = BigInteger::gcd(numerator, denominator);
    if (divisor.sign() != 0) {
      numerator.divide_exactly(divisor);
      denominator.divide_exactly(divisor);
    }
    numerator_ = std::move(numerator);
    denominator_ = std::move(denominator);
  }

  std::size_t length() const {
    const DecimalText numerator(numerator_);
    if (denominator_ == BigInteger(1)) {
      return numerator.view().size();
    }
    return numerator.view().size() + 1 + DecimalText(denominator_).view().size();
  }

  void write_field(std::FILE* out, std::size_t width) const {
    for (std::size_t k = length(); k < width; ++k) {
      std::fputc(' ', out);
    }
    const DecimalText numerator(numerator_);
    std::fwrite(numerator.view().data(), 1, numerator.view().size(), out);
    if (!(denominator_ == BigInteger(1))) {
      const DecimalText denominator(denominator_);
      std::fputc('/', out);
      std::fwrite(denominator.view().data(), 1, denominator.view().size(), out);
    }
  }

 private:
  BigInteger numerator_;
  BigInteger denominator_;
};

// Writes the n x n fractions that `element` gives (numerator, denominator),
// right-aligned to their common width, at least kFieldWidth.
template <typename Element>
void write_fractions(std::FILE* out, int n, Element element) {
  std::size_t width = kFieldWidth;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      BigInteger numerator;
      BigInteger denominator;
      element(i, j, numerator, denominator);
      const std::size_t length = FractionText(numerator, denominator).length();
      width = length > width ? length : width;
    }
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      BigInteger numerator;
      BigInteger denominator;
      element(i, j, numerator, denominator);
      FractionText(numerator, denominator).write_field(out, width);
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
  switch (answer.outcome) {
    case ExactAnswer::Outcome::kInvertible:
    case ExactAnswer::Outcome::kSingular:
    case ExactAnswer::Outcome::kNotSought:
      return;
    case ExactAnswer::Outcome::kNoExactValue: {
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
    negative = numerator.sign() < 0;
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
  write_thousandths(out, n_, [this](int i, int j, bool& negative) {
    return exact_.product_in_thousandths(printed_, i, j, negative);
  });
}

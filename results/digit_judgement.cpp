// The judgement of every printed decimal of the inverse, by enclosure or exactly.
#include "digit_judgement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "directed_rounding.h"
#include "element_format.h"
#include "exact_text.h"
#include "memory_exhausted.h"
#include "percent_text.h"
#include "thousandths.h"

namespace {

// Returns what an enclosure proves of element (i, j)'s rounding.
Thousandths cell_of(const InverseEnclosure& enclosure, int i, int j) {
  return round_to_thousandths(enclosure.hi[i][j], enclosure.lo[i][j], enclosure.radius[i][j]);
}

// Keeps the better of two findings of an element's rounding.
Thousandths better(Thousandths a, Thousandths b) { return b.kind < a.kind ? b : a; }

// Counts a difference, names it among the first, and keeps it as the
// largest where `largest` says it is.
void note_difference(DigitFigures& figures, const DigitFigures::Difference& difference,
                     bool largest, const ThousandthsText& distance) {
  if (figures.differing < DigitFigures::kNamed) {
    figures.named[figures.differing] = difference;
  }
  if (figures.differing == 0 || largest) {
    figures.largest = difference;
    figures.largest_distance = distance;
  }
  ++figures.differing;
}

void start_figures(DigitFigures& figures, int n) {
  figures = {};
  figures.elements = n > 0 ? n * n : 0;
}

// The thousandths "%10.3f" prints for a finite float, read from what it
// prints, for floats of 10^11 or more, beyond printed_thousandths.
BigInteger thousandths_as_printed(float value) {
  char field[kElementFieldMax];
  const std::string_view text(field, format_element(value, field));
  char digits[kElementFieldMax];
  std::size_t count = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digits[count++] = c;
    }
  }
  BigInteger thousandths;
  thousandths.set_digits(std::string_view(digits, count), 10);
  if (text.find('-') != std::string_view::npos) {
    thousandths.negate();
  }
  return thousandths;
}

// Where thousandths / denominator lies halfway between two thousandths,
// that value with four decimals; else nothing.
ThousandthsText tie_text(const BigInteger& thousandths, const BigInteger& denominator);

}  // namespace

ThousandthsText& ThousandthsText::operator=(const ThousandthsText& other) {
  if (this != &other) {
    assign(other.view());
  }
  return *this;
}

ThousandthsText::~ThousandthsText() { std::free(long_text_); }

void ThousandthsText::assign(std::string_view text) {
  std::free(long_text_);
  long_text_ = nullptr;
  char* room = short_text_;
  if (text.size() > kShortRoom) {
    long_text_ = static_cast<char*>(allocate(text.size()));
    room = long_text_;
  }
  std::copy(text.begin(), text.end(), room);
  length_ = text.size();
}

ThousandthsText thousandths_text(std::int64_t thousandths) {
  char room[kThousandthsTextMax];
  ThousandthsText text;
  text.assign(std::string_view(room, format_thousandths(thousandths, room)));
  return text;
}

ThousandthsText thousandths_text(const BigInteger& thousandths) {
  const ThousandthsWriter writer(thousandths, false);
  char* room = static_cast<char*>(allocate(writer.length()));
  writer.write(room);
  ThousandthsText text;
  text.assign(std::string_view(room, writer.length()));
  std::free(room);
  return text;
}

ThousandthsText printed_text(float value) {
  char field[kElementFieldMax];
  std::string_view text(field, format_element(value, field));
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  text.remove_suffix(1);  // the space after the field
  ThousandthsText printed;
  printed.assign(text);
  return printed;
}

namespace {

ThousandthsText tie_text(const BigInteger& thousandths, const BigInteger& denominator) {
  BigInteger below;
  BigInteger remainder;
  BigInteger::divide_floor(thousandths, denominator, below, remainder);
  remainder *= 2U;
  if (!(remainder == denominator)) {
    return {};
  }
  // The boundary (below + 1/2) / 1000: its magnitude is that of the
  // neighbour nearer 0, and a final 5.
  const bool negative = below.sign() < 0;
  if (negative) {
    below += BigInteger(1);
    below.negate();
  }
  const DecimalText magnitude(below);
  char* room = static_cast<char*>(allocate(three_decimals_length(magnitude.view(), negative) + 1));
  ThousandthsText text;
  text.assign(std::string_view(room, write_boundary(magnitude.view(), negative, room)));
  std::free(room);
  return text;
}

}  // namespace

void judge_by_enclosure(const Matrix& inverse, int n, const InverseProof& proof, bool right_only,
                        DigitFigures& figures, DigitCells* cells) {
  start_figures(figures, n);
  std::int64_t largest_distance = 0;
  for (int index = 0; index < figures.elements; ++index) {
    const int i = index / n;
    const int j = index % n;
    Thousandths cell = cell_of(proof.enclosure[0], i, j);
    if (cell.kind != Thousandths::kOne && !right_only) {
      cell = better(cell, cell_of(proof.enclosure[1], i, j));
    }
    if (cells != nullptr) {
      (*cells)[i][j] = cell;
    }
    const std::optional<std::int64_t> printed = printed_thousandths(inverse[i][j]);
    if (!printed.has_value() || cell.kind != Thousandths::kOne) {
      if (figures.undecided++ == 0) {
        figures.first_undecided = {index, cell, !printed.has_value()};
      }
      continue;
    }
    ++figures.proved_by_enclosure;
    if (cell.value != *printed) {
      const std::int64_t distance =
          cell.value > *printed ? cell.value - *printed : *printed - cell.value;
      note_difference(figures,
                      {index, printed_text(inverse[i][j]), thousandths_text(cell.value), {}},
                      distance > largest_distance, thousandths_text(distance));
      largest_distance = std::max(largest_distance, distance);
    }
  }
}

void judge_by_exact_inverse(const Matrix& inverse, int n, const ExactInverse& exact,
                            DigitFigures& figures, Square& values) {
  const int by_enclosure = figures.proved_by_enclosure;
  const ExactAnswer answer = figures.exact;
  const bool reason_told = figures.exact_reason_told;
  start_figures(figures, n);
  figures.exact = answer;
  figures.exact_reason_told = reason_told;
  figures.proved_by_enclosure = by_enclosure;
  figures.decided_exactly = figures.elements - by_enclosure;
  BigInteger largest_distance(0);
  // Room for every element in turn.
  BigInteger numerator;
  BigInteger denominator;
  BigInteger right;
  BigInteger remainder;
  BigInteger printed;
  BigInteger distance;
  for (int index = 0; index < figures.elements; ++index) {
    const int i = index / n;
    const int j = index % n;
    exact.element(i, j, numerator, denominator);
    values[i][j] = approximate_quotient(numerator, denominator);
    numerator *= 1000U;
    round_quotient(numerator, denominator, right, remainder);
    const std::optional<std::int64_t> short_printed = printed_thousandths(inverse[i][j]);
    if (short_printed.has_value()) {
      printed.set(*short_printed);
    } else {
      printed = thousandths_as_printed(inverse[i][j]);
    }
    if (right == printed) {
      continue;
    }
    distance = printed;
    distance -= right;
    if (distance.sign() < 0) {
      distance.negate();
    }
    const bool largest = largest_distance < distance;
    if (largest) {
      largest_distance = distance;
    }
    // Only what a note may quote is written out.
    if (figures.differing < DigitFigures::kNamed || largest) {
      note_difference(figures,
                      {index, printed_text(inverse[i][j]), thousandths_text(right),
                       tie_text(numerator, denominator)},
                      largest, thousandths_text(distance));
    } else {
      ++figures.differing;
    }
  }
}

double proved_relative_bound(const Matrix& inverse, int n, const InverseProof& proof,
                             bool right_only) {
  double bound = std::numeric_limits<double>::infinity();
  for (int side = 0; side < (right_only ? 1 : 2); ++side) {
    const double from_elements = relative_error_bound(inverse, proof.enclosure[side], n);
    bound = std::min({bound, proof.bound[side], from_elements});
  }
  return bound;
}

ErrorRange exact_relative_error(const Matrix& inverse, int n, const Square& exact_values) {
  // Each element of the exact inverse in double, within a relative 2^-50
  // (approximate_quotient), or 2^-1074 where it is below double's range;
  // then sums and products of nonnegative doubles, each rounding covered by
  // kUp or kDown.
  double error_high = 0.0;
  double error_low = 0.0;
  double norm_high = 0.0;
  double norm_low = 0.0;
  for (int j = 0; j < n; ++j) {
    double error_column_high = 0.0;
    double error_column_low = 0.0;
    double norm_column_high = 0.0;
    double norm_column_low = 0.0;
    for (int i = 0; i < n; ++i) {
      const double value = exact_values[i][j];
      const double magnitude = std::fabs(value);
      const double distance = std::fabs(static_cast<double>(inverse[i][j]) - value);
      const double slack = magnitude * 0x1p-49 + 0x1p-1074;
      error_column_high += (distance * kUp + slack) * kUp;
      error_column_low += std::max((distance * kDown - slack) * kDown, 0.0) * kDown;
      norm_column_high += magnitude * (1.0 + 0x1p-49) * kUp;
      norm_column_low += magnitude * (1.0 - 0x1p-49) * kDown;
    }
    error_high = std::max(error_high, error_column_high * kUp);
    error_low = std::max(error_low, error_column_low * kDown);
    norm_high = std::max(norm_high, norm_column_high * kUp);
    norm_low = std::max(norm_low, norm_column_low * kDown);
  }
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  if (!(norm_low > 0.0) || !std::isfinite(error_high) || !std::isfinite(norm_high)) {
    return {0.0, kInfinity, 0.0, kInfinity};
  }
  return {error_low / norm_high * kDown, error_high / norm_low * kUp, norm_low, norm_high};
}

namespace {

// Narrows figures' bounds of ||T^-1||_1 by what the enclosures of `proof`
// prove (the right one alone where `right_only`): each element lies within
// its radius of its centre.
void bound_inverse_norm(const InverseProof& proof, int n, bool right_only, DigitFigures& figures) {
  for (int side = 0; side < (right_only ? 1 : 2); ++side) {
    const InverseEnclosure& enclosure = proof.enclosure[side];
    double low = 0.0;
    double high = 0.0;
    for (int j = 0; j < n; ++j) {
      double column_low = 0.0;
      double column_high = 0.0;
      for (int i = 0; i < n; ++i) {
        const double centre = std::fabs(enclosure.hi[i][j] + enclosure.lo[i][j]);
        const double radius = enclosure.radius[i][j] * kUp;
        column_low += std::max((centre * kDown - radius) * kDown, 0.0) * kDown;
        column_high += (centre * kUp + radius) * kUp * kUp;
      }
      low = std::max(low, column_low);
      high = std::max(high, column_high);
    }
    // A NaN proves nothing either way.
    figures.inverse_norm_low = low > figures.inverse_norm_low ? low : figures.inverse_norm_low;
    figures.inverse_norm_high = high < figures.inverse_norm_high ? high : figures.inverse_norm_high;
  }
}

// |value|, in place.
void make_magnitude(BigInteger& value) {
  if (value.sign() < 0) {
    value.negate();
  }
}

// Whether ||X - T^-1||_1 <= F ||T^-1||_1 exactly, X = `inverse` and T^-1
// = `exact`, for the figure F = `figure`, a fraction of 1.
bool error_at_most(const Matrix& inverse, int n, const ExactInverse& exact,
                   const PercentFigure& figure) {
  // Every float times 2^149 is whole. Column j of T^-1 is A_ij / d_j, so
  // column j of the error is E_j / (d_j 2^149), E_j the sum of
  // |X_ij 2^149 d_j - A_ij 2^149|, and of T^-1, N_j / d_j, N_j the sum of
  // |A_ij|. The largest of each is kept as a fraction.
  constexpr std::uint64_t kFloatScale = 149;
  BigInteger largest_error(0);
  BigInteger error_denominator(1);
  BigInteger largest_norm(0);
  BigInteger norm_denominator(1);
  BigInteger factor;
  BigInteger denominator;
  BigInteger numerator;
  BigInteger float_value;
  for (int j = 0; j < n; ++j) {
    exact.column(j, factor, denominator);
    BigInteger error(0);
    BigInteger norm(0);
    for (int i = 0; i < n; ++i) {
      numerator.set(0);
      numerator.add_product(exact.adjugate(i, j), factor);
      const ExactNumber x = exact_float(inverse[i][j]);
      float_value.set(static_cast<std::int64_t>(x.small));
      float_value.multiply_by_power_of_two(
          static_cast<std::uint64_t>(x.text.two_power + static_cast<std::int64_t>(kFloatScale)));
      if (x.text.negative) {
        float_value.negate();
      }
      BigInteger difference(0);
      difference.add_product(float_value, denominator);
      numerator.multiply_by_power_of_two(kFloatScale);
      difference -= numerator;
      make_magnitude(difference);
      error += difference;
      make_magnitude(numerator);
      norm += numerator;
    }
    if (exceeds_in_magnitude(error, denominator, largest_error, error_denominator)) {
      largest_error = error;
      error_denominator = denominator;
    }
    if (exceeds_in_magnitude(norm, denominator, largest_norm, norm_denominator)) {
      largest_norm = norm;
      norm_denominator = denominator;
    }
  }
  // error / (e 2^149) <= digits 10^(exponent - 3) norm / (m 2^149), the
  // norm's 2^149 kept above for the same scale.
  BigInteger figure_numerator(figure.digits);
  BigInteger figure_denominator(1);
  const int power = figure.exponent - 3;
  BigInteger& scaled = power >= 0 ? figure_numerator : figure_denominator;
  const auto ten_power = static_cast<std::uint64_t>(power >= 0 ? power : -power);
  scaled.multiply_by_power_of_two(ten_power);
  scaled.multiply_by_power_of_five(ten_power);
  BigInteger left(0);
  left.add_product(largest_error, norm_denominator);
  left *= figure_denominator;
  BigInteger right(0);
  right.add_product(largest_norm, error_denominator);
  right *= figure_numerator;
  return !(right < left);
}

// The figure of the error that `range` encloses, rounded up: where its ends
// round to two figures, the exact error decides.
PercentFigure error_figure(const Matrix& inverse, int n, const ExactInverse& exact,
                           const ErrorRange& range) {
  // A figure is of 1e-14 or more; an error below is never printed.
  constexpr double kLeastFigured = 1e-14;
  if (!(range.high >= kLeastFigured)) {
    return {};
  }
  const PercentFigure above = percent_rounded_up(range.high);
  if (!(range.low >= kLeastFigured)) {
    return above;
  }
  const PercentFigure below = percent_rounded_up(range.low);
  return below == above || !error_at_most(inverse, n, exact, below) ? above : below;
}

// Where the enclosures leave something open: the exact inverse decides
// every element, and bounds the error by the true one.
double bound_by_exact_inverse(const Matrix& inverse, int n, DigitFigures& figures, double bound,
                              ExactDetour& exact) {
  figures.exact = exact.answer();
  figures.exact_reason_told = exact.reason_told();
  if (figures.exact.outcome == ExactAnswer::Outcome::kInvertible) {
    alignas(64) Square values;
    judge_by_exact_inverse(inverse, n, exact.inverse(), figures, values);
    const ErrorRange true_error = exact_relative_error(inverse, n, values);
    figures.inverse_norm_low = true_error.norm_low;
    figures.inverse_norm_high = true_error.norm_high;
    figures.bound_from_exact = true_error.high < bound;
    if (figures.bound_from_exact) {
      bound = true_error.high;
      figures.error_figure = error_figure(inverse, n, exact.inverse(), true_error);
    }
  }
  return bound;
}

}  // namespace

double judge_printed_inverse(const Matrix& a, const Matrix& inverse, int n,
                             const TypedMatrixRecord& typed, double tolerance,
                             DigitFigures& figures, InverseProof& proof, ExactDetour& exact) {
  // The right residual alone, unscaled.
  prove_residual(a, inverse, n, &typed.deviation(), ResidualSide::kRight, Scaling::kUnscaled,
                 proof);
  judge_by_enclosure(inverse, n, proof, true, figures);
  bound_inverse_norm(proof, n, true, figures);
  double bound = proved_relative_bound(inverse, n, proof, true);
  if (figures.undecided == 0 && bound <= tolerance) {
    return bound;
  }
  // Both residuals, scaled.
  prove_inverse(a, inverse, n, &typed.deviation(), proof);
  judge_by_enclosure(inverse, n, proof, false, figures);
  bound_inverse_norm(proof, n, false, figures);
  bound = proved_relative_bound(inverse, n, proof, false);
  if (figures.undecided == 0 && !std::isinf(bound)) {
    return bound;
  }
  return bound_by_exact_inverse(inverse, n, figures, bound, exact);
}

ConditionFigure condition_figure(const Matrix& a, const Matrix& inverse, int n,
                                 const MatrixDeviation& typed, const DigitFigures& figures) {
  // ||T||_1 from A as stored and each typed value's difference from it,
  // within a relative 2^-50 or so.
  double typed_norm = 0.0;
  for (int j = 0; j < n; ++j) {
    double column = 0.0;
    for (int i = 0; i < n; ++i) {
      column += std::fabs(static_cast<double>(a[i][j]) + typed.difference[i][j]);
    }
    typed_norm = std::max(typed_norm, column);
  }
  const double low = figures.inverse_norm_low;
  const double high = figures.inverse_norm_high;
  if (std::isfinite(high) && high <= 2.0 * low) {
    // The midpoint is within a factor of 1.5 of the truth either way.
    return {ConditionFigure::Kind::kAbout, typed_norm * (low + high) / 2.0};
  }
  if (low > 0.0) {
    return {ConditionFigure::Kind::kAtLeast, typed_norm * low * (1.0 - 0x1p-40)};
  }
  return {ConditionFigure::Kind::kFromPrinted, condition_estimate(a, inverse, n)};
}

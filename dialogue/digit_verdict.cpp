#include "digit_verdict.h"

#include <optional>
#include <string_view>

#include "diagnostic_line.h"
#include "exactness.h"
#include "refined_inverse.h"
#include "thousandths.h"

namespace {

DiagnosticLine& append_thousandths(DiagnosticLine& line, std::int64_t thousandths) {
  char text[kThousandthsTextMax];
  return line << std::string_view(text, format_thousandths(thousandths, text));
}

DiagnosticLine& append_condition(DiagnosticLine& line, double condition) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1e", condition);
  return line << "condition number about " << text;
}

// Returns what an enclosure proves of element (i, j)'s rounding.
Thousandths cell_of(const InverseEnclosure& enclosure, int i, int j) {
  return round_to_thousandths(enclosure.hi[i][j], enclosure.lo[i][j], enclosure.radius[i][j]);
}

// Keeps the better of two findings of an element's rounding.
Thousandths better(Thousandths a, Thousandths b) { return b.kind < a.kind ? b : a; }

void note_difference(DigitFigures& report, int index, std::int64_t printed, std::int64_t right) {
  const DigitFigures::Difference difference{index, printed, right};
  if (report.differing < DigitFigures::kNamed) {
    report.named[report.differing] = difference;
  }
  const auto distance = [](const DigitFigures::Difference& d) {
    return d.printed > d.right ? d.printed - d.right : d.right - d.printed;
  };
  if (report.differing == 0 || distance(difference) > distance(report.largest)) {
    report.largest = difference;
  }
  ++report.differing;
}

// A tie that binary holds is told only from an exact value: an element of
// the float inverse or of the refined one (where computed), whose row or
// column is exactly A^-1's, A being the matrix as typed.
std::optional<Thousandths> exact_cell(const Matrix& a, const Matrix& inverse, const Square* refined,
                                      int n, const TypedMatrixRecord& typed, int i, int j) {
  if (typed.deviation().any_inexact) {
    return std::nullopt;
  }
  if (column_is_exact(a, inverse, n, j) || row_is_exact(a, inverse, n, i)) {
    return round_to_thousandths(static_cast<double>(inverse[i][j]), 0.0, 0.0);
  }
  if (refined != nullptr &&
      (column_is_exact(a, *refined, n, j) || row_is_exact(a, *refined, n, i))) {
    return round_to_thousandths((*refined)[i][j], 0.0, 0.0);
  }
  return std::nullopt;
}

// Starts the figures of a report on an n x n inverse; its cells, if any,
// are set as judged.
void start_figures(DigitFigures& figures, int n) {
  figures = {};
  figures.elements = n > 0 ? n * n : 0;
}

// Sets each element's cell to what the proved residuals' enclosures show of
// its rounding; returns whether every one is decided.
bool cells_from_residuals(const InverseProof& proof, int n, DigitReport& report) {
  Thousandths(&cells)[MAX_DIM][MAX_DIM] = report.cells;
  bool decided = true;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      cells[i][j] = cell_of(proof.enclosure[0], i, j);
      if (cells[i][j].kind != Thousandths::kOne) {
        cells[i][j] = better(cells[i][j], cell_of(proof.enclosure[1], i, j));
      }
      report.proved_by_float += cells[i][j].kind == Thousandths::kOne ? 1 : 0;
      decided = decided && cells[i][j].kind == Thousandths::kOne;
    }
  }
  return decided;
}

// Decides what it can of the undecided elements from the refined inverse,
// which it sets where it can be computed.
void cells_from_refined(const Matrix& a, const Matrix& inverse, int n,
                        const TypedMatrixRecord& typed, Square& refined_inverse,
                        DigitReport& report) {
  InverseEnclosure refined;
  alignas(64) FineMatrixDeviation fine;
  typed.fine_deviation(a, n, fine);
  report.refined = true;
  (void)enclose_refined_inverse(a, n, &fine, refined, &refined_inverse);
  report.refined_bound = relative_error_bound(inverse, refined, n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      Thousandths& cell = report.cells[i][j];
      if (cell.kind != Thousandths::kOne) {
        cell = better(cell_of(refined, i, j), cell);
        report.proved_by_refined += cell.kind == Thousandths::kOne ? 1 : 0;
      }
    }
  }
}

// Compares every decided cell with the printed thousandths, and tells a
// tie from an exact value where it can.
void compare_with_printed(const Matrix& a, const Matrix& inverse, int n,
                          const TypedMatrixRecord& typed, const Square* refined_inverse,
                          DigitReport& report) {
  for (int index = 0; index < report.elements; ++index) {
    const int i = index / n;
    const int j = index % n;
    const std::optional<std::int64_t> printed = printed_thousandths(inverse[i][j]);
    Thousandths& cell = report.cells[i][j];
    if (cell.kind != Thousandths::kOne && printed.has_value()) {
      cell = exact_cell(a, inverse, refined_inverse, n, typed, i, j).value_or(cell);
    }
    if (printed.has_value() && cell.kind == Thousandths::kOne) {
      if (cell.value != *printed) {
        note_difference(report, index, *printed, cell.value);
      }
      continue;
    }
    if (report.undecided++ == 0) {
      report.first_undecided = {index, cell, !printed.has_value()};
    }
  }
}

}  // namespace

void judge_digits(const Matrix& a, const Matrix& inverse, int n, const TypedMatrixRecord& typed,
                  const InverseProof& proof, DigitReport& report) {
  start_figures(report, n);
  if (cells_from_residuals(proof, n, report)) {
    compare_with_printed(a, inverse, n, typed, nullptr, report);
    return;
  }
  alignas(64) Square refined_inverse{};  // left 0 where refinement fails
  cells_from_refined(a, inverse, n, typed, refined_inverse, report);
  compare_with_printed(a, inverse, n, typed, &refined_inverse, report);
}

namespace {

// Compares each element of the rows handed to it, all decided or not, with
// its printed thousandths, and tallies the report's figures as
// compare_with_printed would; it keeps no cells.
class PrintedComparison final : public CellRows {
 public:
  PrintedComparison(const Matrix& inverse, int n, DigitFigures& report)
      : inverse_(inverse), n_(n), report_(report) {}

  void take(int i, const Thousandths* cells) override {
    for (int j = 0; j < n_; ++j) {
      const std::optional<std::int64_t> printed = printed_thousandths(inverse_[i][j]);
      if (!printed.has_value() || cells[j].kind != Thousandths::kOne) {
        decided_ = false;
        continue;
      }
      ++report_.proved_by_float;
      if (cells[j].value != *printed) {
        note_difference(report_, i * n_ + j, *printed, cells[j].value);
      }
    }
  }

  bool decided() const { return decided_; }

 private:
  const Matrix& inverse_;
  int n_;
  DigitFigures& report_;
  bool decided_ = true;
};

// Judges in full, from both residuals: the rare case, in a frame of its own.
[[gnu::noinline]] double judge_in_full(const Matrix& a, const Matrix& inverse, int n,
                                       const TypedMatrixRecord& typed, InverseProof& proof,
                                       DigitFigures& figures) {
  prove_inverse(a, inverse, n, &typed.deviation(), proof);
  DigitReport report;
  judge_digits(a, inverse, n, typed, proof, report);
  figures = report;
  return proved_relative_bound(inverse, n, proof, report);
}

}  // namespace

double prove_digits(const Matrix& a, const Matrix& inverse, int n, const TypedMatrixRecord& typed,
                    double tolerance, DigitFigures& figures, InverseProof& proof) {
  start_figures(figures, n);
  PrintedComparison comparison(inverse, n, figures);
  const RightProof right = prove_cells_from_right(a, inverse, n, &typed.deviation(), comparison);
  const double bound = right.bound < right.element_bound ? right.bound : right.element_bound;
  // Every element decided and the bound within the tolerance: what the
  // rest would add could change no word the program says.
  if (comparison.decided() && bound <= tolerance) {
    return bound;
  }
  return judge_in_full(a, inverse, n, typed, proof, figures);
}

double proved_relative_bound(const Matrix& inverse, int n, const InverseProof& proof,
                             const DigitReport& digits) {
  double bound = digits.refined ? digits.refined_bound : proof.bound[0];
  for (int side = 0; side < 2; ++side) {
    const double from_elements = relative_error_bound(inverse, proof.enclosure[side], n);
    bound = proof.bound[side] < bound ? proof.bound[side] : bound;
    bound = from_elements < bound ? from_elements : bound;
  }
  return bound;
}

namespace {

// "inverse[1,1] prints 455.005; the exact inverse of A as typed has
// 455.000", for up to kNamed elements.
void tell_named_differences(std::FILE* out, std::FILE* err, const DigitFigures& report, int n) {
  DiagnosticLine line;
  line << "matinv: note: ";
  const int count = report.differing;
  const auto separator = [count](int k) { return k == 0 ? "" : k == count - 1 ? " and " : ", "; };
  for (int k = 0; k < count; ++k) {
    element_name(line << separator(k), report.named[k].index, n, "inverse");
  }
  line << (count == 1 ? " prints " : " print ");
  for (int k = 0; k < count; ++k) {
    append_thousandths(line << separator(k), report.named[k].printed);
  }
  line << "; the exact inverse of A as typed has ";
  for (int k = 0; k < count; ++k) {
    append_thousandths(line << separator(k), report.named[k].right);
  }
  write_diagnostic(out, err, line.finish());
}

void tell_many_differences(std::FILE* out, std::FILE* err, const DigitFigures& report, int n,
                           double condition) {
  const DigitFigures::Difference& largest = report.largest;
  const std::int64_t distance = largest.printed > largest.right ? largest.printed - largest.right
                                                                : largest.right - largest.printed;
  DiagnosticLine line;
  line << "matinv: note: " << report.differing << " of the " << report.elements
       << " printed elements of the inverse differ from the exact inverse of A as typed, by up "
          "to ";
  append_thousandths(line, distance) << " (";
  element_name(line, largest.index, n, "inverse") << " prints ";
  append_thousandths(line, largest.printed) << " for ";
  append_thousandths(line, largest.right) << "); ";
  append_condition(line, condition);
  write_diagnostic(out, err, line.finish());
}

// Says why an undecided element's digits could not be proved, and what is
// known of them: "is 0.000 or 0.001 to three decimals, and its exact value
// is too near 0.0005 to tell which".
DiagnosticLine& describe_undecided(DiagnosticLine& line, const DigitFigures::Undecided& element) {
  if (element.too_large) {
    return line << "is too large for a double to carry its third decimal";
  }
  if (element.cell.kind != Thousandths::kTwo) {
    return line << "has no enclosure narrow enough";
  }
  append_thousandths(line << "is ", element.cell.value) << " or ";
  append_thousandths(line, element.cell.value + 1)
      << " to three decimals, and its exact value is too near ";
  char boundary[kThousandthsTextMax];
  return line << std::string_view(boundary, format_boundary(element.cell.value, boundary))
              << " to tell which";
}

void tell_undecided(std::FILE* out, std::FILE* err, const DigitFigures& report, int n) {
  DiagnosticLine line;
  line << "matinv: note: the digits of ";
  if (report.undecided == 1) {
    element_name(line, report.first_undecided.index, n, "inverse") << " could not be proved: it ";
  } else {
    line << report.undecided << " printed elements of the inverse could not be proved; ";
    element_name(line, report.first_undecided.index, n, "inverse") << ", for one, ";
  }
  describe_undecided(line, report.first_undecided);
  write_diagnostic(out, err, line.finish());
}

}  // namespace

void tell_digits(std::FILE* out, std::FILE* err, const DigitFigures& report, int n,
                 double condition, bool bound_proved) {
  if (report.differing > 0 && report.differing <= DigitFigures::kNamed) {
    tell_named_differences(out, err, report, n);
  } else if (report.differing > DigitFigures::kNamed) {
    tell_many_differences(out, err, report, n, condition);
  }
  // Where no bound at all could be proved, the warning says as much.
  if (report.undecided > 0 && bound_proved) {
    tell_undecided(out, err, report, n);
  }
}

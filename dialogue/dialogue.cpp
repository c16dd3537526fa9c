#include "dialogue.h"

#include <cfloat>
#include <cmath>

#include "matrix/matrix.h"

namespace {

constexpr const char* kDimensionPrompt = "Enter the dimension of matrix : ";
constexpr const char* kEnteredBanner =
    "\n\n******************************\n"
    "Entered matrix A is :\n";
constexpr const char* kInverseBanner =
    "\n\n*******************************\n"
    "Inverse matrix of matrix A is :\n";
constexpr const char* kCheckBanner =
    "\n\n******************************\n"
    "Multiplication of matrix A and inverse matrix of A is :\n";
constexpr const char* kClosingLine = "###### end of inverse matrix ######";

// Asks for the dimension until the reply fits the storage. A failed read
// gives 0, which makes every later loop run zero times.
int read_dimension(std::FILE* in, std::FILE* out, std::FILE* err) {
  for (;;) {
    std::fputs(kDimensionPrompt, out);
    std::fflush(out);
    int n = 0;
    (void)std::fscanf(in, "%d", &n);
    if (n <= MAX_DIM) {
      return n;
    }
    std::fprintf(err, "matinv: dimension %d is too large; the largest is %d\n", n, MAX_DIM);
  }
}

// Reads the elements row by row; a failed read leaves the element as it was.
void read_elements(std::FILE* in, std::FILE* out, Matrix& a, int n) {
  std::fputs("Enter the elements of matrix\n", out);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      std::fprintf(out, "A[%d,%d] = ", i + 1, j + 1);
      std::fflush(out);
      (void)std::fscanf(in, "%f", &a[i][j]);
    }
  }
}

void write_row(std::FILE* out, const float* row, int n) {
  for (int j = 0; j < n; ++j) {
    std::fprintf(out, "%10.3f ", static_cast<double>(row[j]));
  }
  std::fputs("\n", out);
}

void write_matrix(std::FILE* out, const Matrix& m, int n) {
  for (int i = 0; i < n; ++i) {
    write_row(out, m[i], n);
  }
}

void copy_matrix(const Matrix& from, Matrix& to, int n) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      to[i][j] = from[i][j];
    }
  }
}

// product := a * b, the running sum rounded to float after every term.
void multiply(const Matrix& a, const Matrix& b, Matrix& product, int n) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      product[i][j] = 0.0F;
      for (int k = 0; k < n; ++k) {
        product[i][j] =
            static_cast<float>(static_cast<double>(a[i][k]) * static_cast<double>(b[k][j]) +
                               static_cast<double>(product[i][j]));
      }
    }
  }
}

// Warns, in one line, when the printed results cannot be trusted: they hold
// infinities or NaNs, or A is so ill-conditioned (condition number in the
// 1-norm at least 1/FLT_EPSILON) that the inverse may have no correct digit.
void warn_if_untrustworthy(std::FILE* err, const Matrix& a, const Matrix& inverse,
                           const Matrix& check, int n) {
  if (!all_finite(inverse, n) || !all_finite(check, n)) {
    std::fputs("matinv: warning: the results contain values that are not finite numbers\n", err);
    return;
  }
  const double condition = norm_1(a, n) * norm_1(inverse, n);
  if (!std::isfinite(condition) || condition >= 1.0 / static_cast<double>(FLT_EPSILON)) {
    std::fprintf(err,
                 "matinv: warning: matrix A is ill-conditioned (condition number about %.1e); "
                 "the inverse may be inaccurate\n",
                 condition);
  }
}

// Writes the closing line and waits for the Enter that keeps a console
// window open; the first read normally takes the rest of the last line.
void close_dialogue(std::FILE* in, std::FILE* out) {
  std::fputs(kClosingLine, out);
  std::fflush(out);
  (void)std::fgetc(in);
  (void)std::fgetc(in);
}

}  // namespace

int run_dialogue(std::FILE* in, std::FILE* out, std::FILE* err) {
  // Zeroed so that a failed read leaves a defined 0.
  Matrix a{};
  Matrix work{};
  Matrix inverse{};
  Matrix check{};

  const int n = read_dimension(in, out, err);
  read_elements(in, out, a, n);

  std::fputs(kEnteredBanner, out);
  write_matrix(out, a, n);
  copy_matrix(a, work, n);

  int status = EXIT_COMPLETED;
  if (inverse_matrix(work, inverse, n)) {
    multiply(a, inverse, check, n);
    std::fputs(kInverseBanner, out);
    write_matrix(out, inverse, n);
    std::fputs(kCheckBanner, out);
    write_matrix(out, check, n);
    std::fflush(out);
    warn_if_untrustworthy(err, a, inverse, check, n);
  } else {
    std::fflush(out);
    std::fputs("matinv: matrix A is singular and has no inverse\n", err);
    status = EXIT_SINGULAR;
  }

  close_dialogue(in, out);
  if (std::ferror(out) != 0) {
    std::fputs("matinv: error writing the results\n", err);
    return EXIT_OUTPUT_ERROR;
  }
  return status;
}

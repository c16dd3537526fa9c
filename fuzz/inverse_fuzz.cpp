// Inverts matrices of raw 32-bit patterns (NaN payloads, infinities,
// subnormals, signed zeros) of dimension -2 to 20, and checks the routine's
// promises: nothing outside the leading blocks is written, and when the
// input is finite, a pivot was found in every column and the results hold no
// infinity or NaN, the work matrix ends as exactly the identity.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "matrix.h"

namespace {

constexpr std::uint32_t kUnusedBits = 0x7FA5A5A5U;  // a signalling NaN, never produced

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "inverse_fuzz: %s\n", what);
    std::abort();
  }
}

bool inside(int i, int j, int n) { return i < n && j < n; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const int n = data[0] % (MAX_DIM + 3) - 2;
  Matrix work;
  Matrix inverse;
  for (int i = 0; i < MAX_DIM; ++i) {
    for (int j = 0; j < MAX_DIM; ++j) {
      work[i][j] = inverse[i][j] = std::bit_cast<float>(kUnusedBits);
    }
  }
  // The elements in row order from the bytes after the first, 0 where they
  // run out.
  std::size_t offset = 1;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      std::uint32_t bits = 0;
      if (offset + sizeof bits <= size) {
        std::memcpy(&bits, data + offset, sizeof bits);
        offset += sizeof bits;
      }
      work[i][j] = std::bit_cast<float>(bits);
    }
  }
  const bool finite_input = all_finite(work, n);

  const bool inverted = inverse_matrix(work, inverse, n);

  for (int i = 0; i < MAX_DIM; ++i) {
    for (int j = 0; j < MAX_DIM; ++j) {
      if (!inside(i, j, n)) {
        require(std::bit_cast<std::uint32_t>(work[i][j]) == kUnusedBits &&
                    std::bit_cast<std::uint32_t>(inverse[i][j]) == kUnusedBits,
                "element outside the block written");
      }
    }
  }
  require(n > 0 || inverted, "empty matrix reported singular");
  if (finite_input && inverted && all_finite(work, n) && all_finite(inverse, n)) {
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        require(work[i][j] == (i == j ? 1.0F : 0.0F), "work matrix is not the identity");
      }
    }
  }
  return 0;
}

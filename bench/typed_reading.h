// Benchmark helper: a matrix read from its texts as the dialogue reads it.
#ifndef MATINV_BENCH_TYPED_READING_H
#define MATINV_BENCH_TYPED_READING_H

#include <string>
#include <vector>

#include "matrix.h"
#include "number_scanner.h"
#include "string_source.h"
#include "typed_matrix_record.h"

// Reads the texts as the program does, into A and the record of A as typed.
inline void read_typed(const std::vector<std::string>& texts, int n, Matrix& a,
                       TypedMatrixRecord& typed) {
  std::string input;
  for (const std::string& text : texts) {
    input += text + " ";
  }
  StringSource source(input);
  ByteReader reader(source);
  NumberScanner scanner(reader);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const Reply reply = scanner.read_float(a[i][j]);
      typed.note(i, j, scanner, stored_a_number(reply));
    }
  }
}

#endif  // MATINV_BENCH_TYPED_READING_H

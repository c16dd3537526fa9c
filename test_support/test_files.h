// Test helpers: temporary files and reading them back.
#ifndef MATINV_TEST_SUPPORT_TEST_FILES_H
#define MATINV_TEST_SUPPORT_TEST_FILES_H

// Temporary files that stand in for the console in tests: files rather than
// memory streams, which not every C library has.

#include <cstdio>
#include <string>

// Returns a temporary file holding `text`, ready to be read.
inline std::FILE* file_holding(const std::string& text) {
  std::FILE* file = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  return file;
}

// Reads back and closes a temporary file that was written to.
inline std::string read_back(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    text.append(buffer, got);
  }
  std::fclose(file);
  return text;
}

#endif  // MATINV_TEST_SUPPORT_TEST_FILES_H

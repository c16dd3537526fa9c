// Test helpers: scratch files that stand in for the console, and reading them back.
#ifndef MATINV_TEST_SUPPORT_TEST_FILES_H
#define MATINV_TEST_SUPPORT_TEST_FILES_H

// Files rather than memory streams, which not every C library has. Not
// std::tmpfile(): under wine, processes that run side by side pick the same
// names from it, and about one call in fifteen fails. A scratch file is named
// in the test's working folder from 64 random bits instead, and removed when
// it goes.

#include <gtest/gtest.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

class ScratchFile {
 public:
  // Opens an empty file for writing and reading. Where that fails, the test
  // fails with the reason, and the file is false.
  ScratchFile() {
    std::random_device entropy;
    const std::uint64_t bits = (std::uint64_t{entropy()} << 32) ^ entropy();
    char name[64];
    std::snprintf(name, sizeof name, "scratch-%016" PRIx64 ".tmp", bits);
    name_ = name;
    file_ = std::fopen(name, "w+b");
    if (file_ == nullptr) {
      ADD_FAILURE() << "could not make the scratch file " << name_ << ": " << std::strerror(errno);
    }
  }

  // A file holding `text`, ready to be read from its start.
  explicit ScratchFile(const std::string& text) : ScratchFile() {
    if (file_ != nullptr) {
      std::fwrite(text.data(), 1, text.size(), file_);
      std::rewind(file_);
    }
  }

  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  ~ScratchFile() {
    if (file_ != nullptr) {
      std::fclose(file_);
      std::remove(name_.c_str());
    }
  }

  explicit operator bool() const { return file_ != nullptr; }
  std::FILE* get() const { return file_; }

  // All that the file holds, read from its start.
  std::string read_back() const {
    std::string text;
    if (file_ == nullptr) {
      return text;
    }
    std::fflush(file_);
    std::rewind(file_);
    char buffer[4096];
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) {
      text.append(buffer, got);
    }
    return text;
  }

 private:
  std::string name_;
  std::FILE* file_ = nullptr;
};

#endif  // MATINV_TEST_SUPPORT_TEST_FILES_H

// Test helpers: guards for comparisons with glibc's own scanf and printf.
#ifndef MATINV_TEST_SUPPORT_GLIBC_REFERENCE_H
#define MATINV_TEST_SUPPORT_GLIBC_REFERENCE_H

// Tests that compare the reader and the formatter with the C library's own
// scanf and printf hold only glibc's as the reference; elsewhere they skip.

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#define SKIP_UNLESS_GLIBC()
#else
#define SKIP_UNLESS_GLIBC() GTEST_SKIP() << "the reference is glibc's scanf and printf"
#endif

#endif  // MATINV_TEST_SUPPORT_GLIBC_REFERENCE_H

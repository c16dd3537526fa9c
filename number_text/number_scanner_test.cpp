// The reader must consume, leave and store exactly what glibc's fscanf does
// for "%d" and "%f": most tests compare the two side by side, and are
// skipped on other C libraries, whose scanf is not the reference. The
// tables with their own expected values run everywhere.

#include "number_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "glibc_reference.h"
#include "string_source.h"
#include "test_files.h"

namespace {

struct ReadResult {
  bool stored;
  std::uint32_t bits;  // of the float or the int, the sentinel where nothing was stored
  std::string unread;

  bool operator==(const ReadResult&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ReadResult& r) {
  return os << "{stored " << r.stored << ", bits 0x" << std::hex << r.bits << std::dec
            << ", unread \"" << r.unread << "\"}";
}

// A value no read of the tests stores, so that a read that stores nothing
// shows: a NaN with a payload no conversion produces, and an odd int.
template <typename Number>
Number sentinel() {
  if constexpr (std::is_same_v<Number, float>) {
    return std::bit_cast<float>(0x7FA5A5A5U);
  } else {
    return -123456789;
  }
}

template <typename Number>
ReadResult with_scanf(const std::string& text, const char* conversion) {
  const ScratchFile file(text);
  std::FILE* in = file.get();
  if (in == nullptr) {
    return {};
  }
  Number value = sentinel<Number>();
  const bool stored = std::fscanf(in, conversion, &value) == 1;
  std::string unread;
  for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) {
    unread += static_cast<char>(c);
  }
  return {stored, std::bit_cast<std::uint32_t>(value), unread};
}

// A scanner over its own reader of `source`.
struct Scanning {
  explicit Scanning(ByteSource& source) : reader(source), scanner(reader) {}
  ByteReader reader;
  NumberScanner scanner;

  // Reads what the scanner left unread.
  std::string rest() {
    std::string unread;
    for (int c = reader.next(); c != EOF; c = reader.next()) {
      unread += static_cast<char>(c);
    }
    return unread;
  }

  // The start of the text the last read took, as far as it is kept.
  std::string taken() const {
    const TakenText& text = scanner.taken();
    const auto kept = std::min<std::int64_t>(text.length, TakenText::kHeadKept);
    return std::string(text.head, text.head + kept);
  }
};

template <typename Number>
ReadResult with_reader(const std::string& text) {
  StringSource source(text);
  Scanning scanning(source);
  Number value = sentinel<Number>();
  bool stored = false;
  if constexpr (std::is_same_v<Number, float>) {
    stored = stored_a_number(scanning.scanner.read_float(value));
  } else {
    stored = stored_a_number(scanning.scanner.read_int(value));
  }
  const std::string unread = scanning.rest();
  return {stored, std::bit_cast<std::uint32_t>(value), unread};
}

// Random text over the characters that can start or stop a number.
std::string random_text(std::mt19937& generator, const std::string& alphabet, int max_length) {
  std::uniform_int_distribution<int> length(0, max_length);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string text;
  for (int i = length(generator); i > 0; --i) {
    text += alphabet[pick(generator)];
  }
  return text;
}

TEST(NumberScannerTest, ReadsFloatsAsScanfDoes) {
  SKIP_UNLESS_GLIBC();
  const std::vector<std::string> cases = {
      "1",
      "  -2.5\n",
      "+.5",
      "1e5",
      "1E+05",
      "1e",
      "1ex",
      "1e+x",
      "1e-",
      "-x",
      ".x",
      "-.e5",
      "1.5.6",
      "00012",
      "0e5",
      "0.e",
      "0.x",
      "1e5e",
      ".5.",
      // Hexadecimal: the 0 of "0x" is a digit, "0x" alone is not a number.
      "0x",
      "0xg",
      "-0x",
      "0x.",
      "0x.p",
      "0xp",
      "0x1p",
      "0x1p+",
      "0x1.8p1",
      "0X1P3",
      "0x1e",
      "0x.e",
      "00x1",
      "0x1.8e1p-1x",
      // Words: a character that breaks the word is consumed with it.
      "nan",
      "NaN",
      "-nan",
      "nan(12)",
      "nax",
      "inf",
      "-inf",
      "infinity",
      "infin",
      "infinx",
      "infx",
      "ix",
      // Signs without a number.
      "+",
      "-",
      "+-1",
      // Rounding: overflow, subnormals, halfway cases of float.
      "3.4028235e38",
      "3.4028236e38",
      "1e39",
      "-1e39",
      "1e-45",
      "7e-46",
      "1.4e-45",
      "1e-50",
      "16777217",
      "16777219",
      "0.1",
      "33554431e-1",
      "1e999999999999",
      "1e-999999999999",
      // Short decimals, converted with one float operation, and their limits.
      "1234567e-10",
      "9999999e10",
      "0.1234567",
      "12345678",
      "1e10",
      "1e11",
      "1e-10",
      "1e-11",
      "-0.0000001",
      "4.35",
      "8388609.5",
      // End of input at once.
      "",
      "   \n\t",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE("\"" + text + "\"");
    EXPECT_EQ(with_reader<float>(text), with_scanf<float>(text, "%f"));
  }
}

TEST(NumberScannerTest, ReadsRandomTextAsScanfDoes) {
  SKIP_UNLESS_GLIBC();
  std::mt19937 generator(7);
  const std::string float_alphabet = "0123456789012345678901234567890+-..eExXpPnNaAiIfFtTyY \n";
  const std::string int_alphabet = "0123456789+-x. \n";
  for (int i = 0; i < 20000; ++i) {
    const std::string text = random_text(generator, float_alphabet, 12);
    SCOPED_TRACE("\"" + text + "\"");
    ASSERT_EQ(with_reader<float>(text), with_scanf<float>(text, "%f"));
  }
  for (int i = 0; i < 5000; ++i) {
    // At most 9 characters, so no value leaves the range of int.
    const std::string text = random_text(generator, int_alphabet, 9);
    SCOPED_TRACE("\"" + text + "\"");
    ASSERT_EQ(with_reader<int>(text), with_scanf<int>(text, "%d"));
  }
}

TEST(NumberScannerTest, ReadsShortDecimalsAsScanfDoes) {
  SKIP_UNLESS_GLIBC();
  std::mt19937 generator(5);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> length(1, 9);
  std::uniform_int_distribution<int> exponent(-14, 14);
  for (int i = 0; i < 20000; ++i) {
    const int digits = length(generator);
    std::uniform_int_distribution<int> point(0, digits);
    const int point_at = point(generator);
    std::string text;
    if (i % 2 == 1) {
      text += '-';
    }
    for (int k = 0; k < digits; ++k) {
      if (k == point_at) {
        text += '.';
      }
      text += static_cast<char>('0' + digit(generator));
    }
    text += 'e';
    text += std::to_string(exponent(generator));
    SCOPED_TRACE(text);
    ASSERT_EQ(with_reader<float>(text), with_scanf<float>(text, "%f"));
  }
}

TEST(NumberScannerTest, RoundsLongNumbersAsScanfDoes) {
  SKIP_UNLESS_GLIBC();
  // Mantissas longer than the digits the reader keeps, where only a digit far
  // down decides the rounding.
  std::mt19937 generator(11);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> exponent(-260, 60);
  std::uniform_int_distribution<int> length(150, 400);
  std::vector<std::string> cases = {
      // Just above and below halfway between the two smallest subnormals.
      "2.1019476964872256063855943749348741969203929128147736576356024258889515658e-45" +
          std::string(300, '0') + "1",
      "2.1019476964872256063855943749348741969203929128147736576356024258889515658e-45",
      // 2^24 + 1 is halfway; a far nonzero digit rounds it up.
      "16777217." + std::string(300, '0') + "1",
      std::string(250, '9') + "e-250",
  };
  for (int i = 0; i < 2000; ++i) {
    std::string text = std::to_string(digit(generator) + 1);
    for (int k = length(generator); k > 0; --k) {
      text += static_cast<char>('0' + digit(generator));
    }
    cases.push_back(text + "e" + std::to_string(exponent(generator)));
  }
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    ASSERT_EQ(with_reader<float>(text), with_scanf<float>(text, "%f"));
  }
}

TEST(NumberScannerTest, SaturatesIntegersBeyondTheRange) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"2147483647", 2147483647},   {"2147483648", 2147483647},
      {"-2147483648", -2147483648}, {"-2147483649", -2147483648},
      {"4294967298", 2147483647},   {std::string(1000, '9'), 2147483647},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text.substr(0, 20));
    const ReadResult result = with_reader<int>(text);
    EXPECT_TRUE(result.stored);
    EXPECT_EQ(static_cast<int>(result.bits), expected);
    EXPECT_EQ(result.unread, "");
  }
}

TEST(NumberScannerTest, ReadsAMillionDigitNumber) {
  // A million digits read in bounded memory, rounded as the whole text says.
  std::string text = "0." + std::string(1000000, '3') + " 7";
  const ReadResult result = with_reader<float>(text);
  EXPECT_TRUE(result.stored);
  EXPECT_EQ(result.bits, std::bit_cast<std::uint32_t>(1.0F / 3.0F));
  EXPECT_EQ(result.unread, " 7");
}

TEST(NumberScannerTest, SaturatesTheExponentTogetherWithTheShiftOfThePoint) {
  // Ten million digits move the point as far as the exponent moves it back.
  std::string zeros;
  zeros.append(10000000, '0');
  const std::vector<std::pair<std::string, float>> cases = {
      {std::string("1").append(zeros).append("e-10000000"), 1.0F},
      {std::string("0.").append(zeros).append("1e10000005"), 10000.0F},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text.substr(0, 12) + "..." + text.substr(text.size() - 12));
    const ReadResult result = with_reader<float>(text);
    EXPECT_TRUE(result.stored);
    EXPECT_EQ(result.bits, std::bit_cast<std::uint32_t>(expected));
  }
}

TEST(NumberScannerTest, ReadsEveryNumberForm) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::string text;
    float expected;
    std::string unread;
  };
  const std::vector<Case> cases = {
      {"12", 12.0F, ""},
      {"-0.5x", -0.5F, "x"},
      {"3.", 3.0F, ""},
      {".25", 0.25F, ""},
      {"1e-3", 1e-3F, ""},
      {"2.5E+4", 25000.0F, ""},
      {"0x1.8p3", 12.0F, ""},
      {"-0X.8", -0.5F, ""},
      {"INF", inf, ""},
      {"-Infinity", -inf, ""},
      {"0.1", 0.1F, ""},
      {"3.4028236e38", inf, ""},
      {"1e-46", 0.0F, ""},
      // A decimal comma is not part of a number.
      {"6,5", 6.0F, ",5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ReadResult result = with_reader<float>(c.text);
    EXPECT_EQ(result, (ReadResult{true, std::bit_cast<std::uint32_t>(c.expected), c.unread}));
  }
  const ReadResult nan = with_reader<float>("nAn");
  EXPECT_TRUE(nan.stored);
  EXPECT_TRUE(std::isnan(std::bit_cast<float>(nan.bits)));
  EXPECT_NE(nan.bits, std::bit_cast<std::uint32_t>(sentinel<float>()));
}

TEST(NumberScannerTest, TellsHowAReplyEnded) {
  struct Case {
    std::string input;
    Reply reply;
    std::string taken;  // the text the read took, from its first non-space
    std::string unread;
  };
  const std::vector<Case> cases = {
      {"6\n", Reply::kNumber, "6", "\n"},
      {"  -2.5", Reply::kNumber, "-2.5", ""},
      {"inf x", Reply::kNumber, "inf", " x"},
      // The number is followed directly by other text: the text stays unread.
      {"6,5 7", Reply::kTrailingText, "6", ",5 7"},
      {"1e+x", Reply::kTrailingText, "1e+", "x"},
      {"nan5", Reply::kTrailingText, "nan", "5"},
      {"infinityx", Reply::kTrailingText, "infinity", "x"},
      // An exponent with no digits: consumed, but left out of the value.
      {"1e 7", Reply::kExponentWithoutDigits, "1e", " 7"},
      {"2.5E+\n", Reply::kExponentWithoutDigits, "2.5E+", "\n"},
      {"0x1p", Reply::kExponentWithoutDigits, "0x1p", ""},
      // No number: what was consumed.
      {"x1 2", Reply::kNotANumber, "", "x1 2"},
      {"-x", Reply::kNotANumber, "-", "x"},
      {"nax 5", Reply::kNotANumber, "nax", " 5"},
      // The white space that breaks a word is consumed with it.
      {"in\n7", Reply::kNotANumber, "in\n", "7"},
      {"-", Reply::kNotANumber, "-", ""},
      // Nothing but white space before the end.
      {"", Reply::kEndOfInput, "", ""},
      {" \n\t", Reply::kEndOfInput, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.input + "\"");
    StringSource source(c.input);
    Scanning scanning(source);
    float value = sentinel<float>();
    Reply reply = scanning.scanner.read_float(value);
    // What follows nan or infinity is told once it is read.
    reply = scanning.scanner.unsettled() ? scanning.scanner.settle() : reply;
    EXPECT_EQ(reply, c.reply);
    if (!stored_a_number(reply)) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(value),
                std::bit_cast<std::uint32_t>(sentinel<float>()))
          << "a failed read stored something";
    }
    EXPECT_EQ(scanning.taken(), c.taken);
    EXPECT_EQ(scanning.rest(), c.unread);
  }
}

TEST(NumberScannerTest, TellsAReadErrorFromTheEnd) {
  for (const int error : {0, EIO}) {
    SCOPED_TRACE(error);
    StringSource source(" \n", SIZE_MAX, SIZE_MAX, error);
    Scanning scanning(source);
    int value = 0;
    EXPECT_EQ(scanning.scanner.read_int(value),
              error != 0 ? Reply::kReadError : Reply::kEndOfInput);
    EXPECT_EQ(scanning.reader.read_error(), error);
  }
}

TEST(NumberScannerTest, ReadsTheSameBytesAlikeHoweverTheyArrive) {
  // Each text is read as floats until its end, in one piece and then cut
  // into reads of every size from 1 byte up, and with only its first bytes
  // at hand when the reading starts: the replies, the values, the texts
  // taken and what is left must not change.
  const std::vector<std::string> texts = {
      "2 infinity 7\n2 6\n\n",
      "nanx 7 2",
      "abc",
      "6,5 1",
      "in\n7 1e+ 0x1p-3 -.5e2x",
      "1.5.3.4 " + std::string(40, '8') + "e-38,5\n",
  };
  const auto transcript = [](StringSource& source) {
    Scanning scanning(source);
    std::string text;
    for (int i = 0; i < 8; ++i) {
      float value = 0.0F;
      Reply reply = scanning.scanner.read_float(value);
      reply = scanning.scanner.unsettled() ? scanning.scanner.settle() : reply;
      text += std::to_string(static_cast<int>(reply)) + " " +
              std::to_string(std::bit_cast<std::uint32_t>(value)) + " " + scanning.taken() + "|";
    }
    return text + scanning.rest();
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    StringSource whole(text);
    const std::string expected = transcript(whole);
    for (std::size_t cut = 1; cut <= text.size(); ++cut) {
      SCOPED_TRACE(cut);
      StringSource in_chunks(text, cut);
      EXPECT_EQ(transcript(in_chunks), expected) << "in reads of " << cut;
      StringSource arriving(text, SIZE_MAX, cut);
      EXPECT_EQ(transcript(arriving), expected) << "with " << cut << " at hand";
    }
  }
}

TEST(NumberScannerTest, LooksPastAWordOnlyWhereScanfDoes) {
  // After digits and inf a formatted read looks at the next character, and
  // the scanner waits for it; after nan and infinity, which cannot go on,
  // it does not: the read is unsettled until settle() reads what follows.
  // Either way the reply does not depend on when that character arrives.
  struct Case {
    std::string input;
    std::size_t available;  // bytes that have arrived when the read begins
    Reply reply;            // as the read returns it
    int waits;              // of the read
    bool unsettled;
    Reply settled;  // the reply settle() gives, for an unsettled read
    std::string unread;
  };
  const std::vector<Case> cases = {
      {"nanx", 3, Reply::kNumber, 0, true, Reply::kTrailingText, "x"},
      {"nan 2", 3, Reply::kNumber, 0, true, Reply::kNumber, " 2"},
      {"infinity", 3, Reply::kNumber, 1, true, Reply::kNumber, ""},
      {"infinity 2", 8, Reply::kNumber, 0, true, Reply::kNumber, " 2"},
      {"-inf,", 4, Reply::kTrailingText, 1, false, Reply::kTrailingText, ","},
      {"12x", 2, Reply::kTrailingText, 1, false, Reply::kTrailingText, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input + " with " + std::to_string(c.available) + " arrived");
    StringSource source(c.input, SIZE_MAX, c.available);
    Scanning scanning(source);
    float value = 0.0F;
    EXPECT_EQ(scanning.scanner.read_float(value), c.reply);
    EXPECT_EQ(source.waits(), c.waits);
    EXPECT_EQ(scanning.scanner.unsettled(), c.unsettled);
    if (c.unsettled) {
      EXPECT_EQ(scanning.scanner.settle(), c.settled);
    }
    EXPECT_EQ(scanning.rest(), c.unread);
  }
}

TEST(NumberScannerTest, TellsTheDeviationOfEachReadAfresh) {
  // Each read's deviation is its own: a word, or a read that stores
  // nothing, is exact even after an inexact number.
  struct Case {
    const char* text;
    bool stored;
    bool exact;
    bool beyond_range;
  };
  const std::vector<Case> cases = {
      {"1e39", true, false, true}, {"inf", true, true, false},    {"0.1", true, false, false},
      {"nan", true, true, false},  {"1e-50", true, false, false}, {"x", false, true, false},
  };
  std::string input;
  for (const Case& c : cases) {
    input += std::string(c.text) + " ";
  }
  StringSource source(input);
  Scanning scanning(source);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    float value = 0.0F;
    EXPECT_EQ(stored_a_number(scanning.scanner.read_float(value)), c.stored);
    EXPECT_EQ(scanning.scanner.deviation().exact, c.exact);
    EXPECT_EQ(scanning.scanner.deviation().beyond_range, c.beyond_range);
  }
}

}  // namespace

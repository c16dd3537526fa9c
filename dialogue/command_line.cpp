// The command line: options into the dialogue's settings, --help and --version.
#include "command_line.h"

#include <string_view>

#include "diagnostic_line.h"

namespace {

// Laid out for help2man: a usage line, options, then sections of their own.
constexpr const char* kHelp =
    "Usage: matinv [--exact | --fractions] [FILE]\n"
    "  or:  matinv OPTION\n"
    "Invert a square matrix typed at the console, or read from FILE.\n"
    "\n"
    "Asks for the dimension (at most 20) and the elements of a square matrix A,\n"
    "echoes A, inverts it in single precision by Gauss-Jordan elimination with\n"
    "partial pivoting, and prints the inverse and the product of A with the\n"
    "inverse as a check. Then it waits for Enter, so that a console window\n"
    "stays open. At a terminal, a reply that is not a number is asked for\n"
    "again. Where nothing is said on standard error, every printed decimal of\n"
    "the inverse is proved to be that of the exact inverse of the matrix as\n"
    "typed; a note names the elements whose digits are not, with the right ones.\n"
    "Where single precision cannot tell, the exact inverse of A as typed does:\n"
    "it decides every digit, and whether A is singular.\n"
    "\n"
    "With FILE, the replies are read from it, as from 'matinv < FILE'; with -,\n"
    "or none, from standard input.\n"
    "\n"
    "Options:\n"
    "  --exact      print the exact inverse of A as typed, rounded to three\n"
    "               decimals, and A times it, instead of single precision's\n"
    "  --fractions  the same, each element an exact fraction p/q\n"
    "  --help       display this help and exit, whatever else is asked\n"
    "  --version    output version information and exit\n"
    "  --           end the options: a FILE after it may start with -\n"
    "\n"
    "Exit status:\n"
    "  0  the inverse and the check product were printed\n"
    "  1  A has no inverse (singular as typed), or none could be printed\n"
    "  2  the results could not be written\n"
    "  3  the input was not cleanly numbers, or could not be read or opened\n"
    "  4  the command line was not understood\n"
    "  5  memory ran out in exact arithmetic, and the run ended there\n"
    "\n"
#if defined(_WIN32)
    "Full documentation: README.txt, beside matinv.exe\n";
#else
    "Full documentation: man matinv\n";
#endif

// Adjacent literals are joined at compile time, so MATINV_VERSION must itself expand to a string
// literal.
constexpr const char* kVersion = "matinv " MATINV_VERSION "\n";

// Writes the text and flushes it, leaving the stream open. The result of fputs can be ignored
// because a failed write sets the stream's error flag, which is tested along with the flush's
// result, so either failure yields kOutputError.
ExitStatus write_and_close(const char* text, std::FILE* out, std::FILE* err) {
  std::fputs(text, out);
  const int reason = flush_output(out);
  if (reason != 0 || std::ferror(out) != 0) {
    tell_output_error(out, err, reason);
    return ExitStatus::kOutputError;
  }
  return ExitStatus::kCompleted;
}

// Long enough for any real option, short enough for one line.
constexpr std::size_t kQuoted = 40;

// An operand names a file: "-", or anything that is not empty and does
// not start with '-', which an option would.
bool is_operand(std::string_view argument) {
  // So "-" and "a.txt" pass, while "-x" and the empty string do not.
  return argument == "-" || (!argument.empty() && argument[0] != '-');
}

// Says `line` and refuses the command line.
CommandLine refused(CommandLine command, DiagnosticLine& line, std::FILE* out, std::FILE* err) {
  write_diagnostic(out, err, line.finish());
  // Only these two fields change; options and file keep what was parsed before the refusal.
  command.run_dialogue = false;
  command.status = ExitStatus::kUsage;
  return command;
}

}  // namespace

// Works in two passes: the first looks only for --help, the second takes the arguments in order
// and stops at the first one it must refuse. Element 0 is treated as an argument like the rest, so
// the caller must pass the array without the program's name.
CommandLine read_command_line(const char* const* arguments, int count, std::FILE* out,
                              std::FILE* err) {
  CommandLine command;
  // --help answers whatever else is asked, as it says; after "--" it is a
  // file's name.
  for (int i = 0; i < count && std::string_view(arguments[i]) != "--"; ++i) {
    // Because this pass comes before any refusal, "--bogus --help" still prints the help, whereas
    // "-- --help" does not.
    if (std::string_view(arguments[i]) == "--help") {
      command.run_dialogue = false;
      command.status = write_and_close(kHelp, out, err);
      return command;
    }
  }
  // The request is only noted here and answered after the loop, so "--version --bogus" is refused
  // instead of printing the version.
  bool version = false;
  bool options_ended = false;
  for (int i = 0; i < count; ++i) {
    const std::string_view argument = arguments[i];
    if (!options_ended) {
      // Only operands follow "--", as with GNU tools: "-x" names a file.
      if (argument == "--") {
        // Never reset, so a second "--" skips the option tests and is taken as a file's name.
        options_ended = true;
        continue;
      }
      if (argument == "--version") {
        version = true;
        continue;
      }
      if (argument == "--exact" || argument == "--fractions") {
        // Each of the two options overwrites the other's choice, so the last one given wins:
        // "--exact --fractions" selects fractions.
        command.options.inverse = argument == "--exact" ? DialogueOptions::Inverse::kExact
                                                        : DialogueOptions::Inverse::kFractions;
        continue;
      }
    }
    // The empty argument is refused even after "--", but a leading dash matters only before it:
    // "-x" is unknown on its own and a file in "-- -x".
    if (argument.empty() || (!options_ended && !is_operand(argument))) {
      DiagnosticLine line;
      line << "matinv: unknown argument \"";
      // At most kQuoted characters are quoted; the second argument says whether the text was cut,
      // true for 41 characters and false for 40.
      line.escaped(argument.substr(0, kQuoted), argument.size() > kQuoted);
      line << "\". Try 'matinv --help'.";
      return refused(command, line, out, err);
    }
    // A null file means none has been named yet. Standard input counts as one too, so "- a.txt" is
    // refused, with both names quoted.
    if (command.file != nullptr) {
      DiagnosticLine line;
      line << "matinv: more than one file named (\"";
      line.escaped(std::string_view(command.file).substr(0, kQuoted),
                   std::string_view(command.file).size() > kQuoted);
      line << "\" and \"";
      line.escaped(argument.substr(0, kQuoted), argument.size() > kQuoted);
      line << "\"); the matrix is read from one. Try 'matinv --help'.";
      return refused(command, line, out, err);
    }
    // Keeps the caller's pointer, not a copy, so the argument strings must outlive the returned
    // command.
    command.file = arguments[i];
  }
  // Reached only when every argument was accepted. A file or an inverse option given beside
  // --version is parsed but the dialogue does not run.
  if (version) {
    command.run_dialogue = false;
    command.status = write_and_close(kVersion, out, err);
  }
  return command;
}

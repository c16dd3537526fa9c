// The program's entry: the command line, then the dialogue over standard input or a file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "command_line.h"
#include "diagnostic_line.h"
#include "dialogue.h"
#include "input_source.h"

// matinv: asks for a square matrix on the console, prints its inverse and the
// product of the matrix with its inverse as a check; --exact and
// --fractions print the exact inverse instead.
int main(int argc, char* argv[]) {
  const CommandLine command = read_command_line(argv + 1, argc - 1, stdout, stderr);
  if (!command.run_dialogue) {
    return static_cast<int>(command.status);
  }
  const bool from_file = command.file != nullptr && std::string_view(command.file) != "-";
  std::FILE* in = from_file ? std::fopen(command.file, "rb") : stdin;
  if (from_file && in != nullptr && is_a_directory(in)) {
    std::fclose(in);
    in = nullptr;
    errno = EISDIR;
  }
  if (in == nullptr) {
    const int reason = errno;
    DiagnosticLine line;
    line << "matinv: ";
    line.escaped(command.file, false) << ": " << std::strerror(reason);
    write_diagnostic(stdout, stderr, line.finish());
    return static_cast<int>(ExitStatus::kInputProblem);
  }
  InputSource source(in, stdout);
  DialogueOptions options = command.options;
  options.output_at_a_terminal = is_a_terminal(stdout);
  const ExitStatus status = run_dialogue(source, stdout, stderr, options);
  // What was typed for the matrix goes nowhere else: not to the shell.
  if (source.drop_typed_ahead()) {
    write_diagnostic(stdout, stderr,
                     "matinv: the lines typed after the matrix were dropped, so that the shell "
                     "does not take them as commands\n");
  }
  return static_cast<int>(status);
}

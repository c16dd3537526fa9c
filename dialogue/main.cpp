#include <cstdio>

#include "dialogue/command_line.h"
#include "dialogue/dialogue.h"

// matinv: asks for a square matrix on the console, prints its inverse and the
// product of the matrix with its inverse as a check. Its only arguments are
// --help and --version.
int main(int argc, char* argv[]) {
  if (argc > 1) {
    return answer_arguments(argv + 1, argc - 1, stdout, stderr);
  }
  return run_dialogue(stdin, stdout, stderr);
}

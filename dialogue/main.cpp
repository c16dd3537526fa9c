#include <cstdio>

#include "dialogue/dialogue.h"

// matinv: asks for a square matrix on the console, prints its inverse and the
// product of the matrix with its inverse as a check.
int main() { return run_dialogue(stdin, stdout, stderr); }

// What the command line and the program's setting ask of the dialogue.
#ifndef MATINV_DIALOGUE_DIALOGUE_OPTIONS_H
#define MATINV_DIALOGUE_DIALOGUE_OPTIONS_H

// What the command line asks of a dialogue; the default is the specified
// dialogue, byte for byte.
struct DialogueOptions {
  // How the inverse and the check are printed.
  enum class Inverse {
    kSinglePrecision,  // as computed in single precision, "%10.3f "
    kExact,            // A as typed, inverted exactly, rounded to "%10.3f "
    kFractions,        // the same, each element an exact fraction p/q
  };
  Inverse inverse = Inverse::kSinglePrecision;
  // Standard output is a terminal, where the closing line is ended so that
  // the shell's prompt does not follow it on the same line; files and pipes
  // get the specified bytes.
  bool output_at_a_terminal = false;
};

#endif  // MATINV_DIALOGUE_DIALOGUE_OPTIONS_H

// What the command line asks of the dialogue: which inverse to print.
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
};

#endif  // MATINV_DIALOGUE_DIALOGUE_OPTIONS_H

// The console dialogue's entry: one whole run over a source of bytes.
#ifndef MATINV_DIALOGUE_DIALOGUE_H
#define MATINV_DIALOGUE_DIALOGUE_H

#include <cstdio>

#include "byte_source.h"
#include "dialogue_options.h"
#include "exit_status.h"

// Runs one whole dialogue: asks on `out` for the dimension and the elements
// of matrix A, reads them from `in`, echoes A, prints its inverse and the
// product of A with the inverse, then reads two closing characters.
// Diagnostics go to `err`, one line each. Returns the exit status.
// `options` choose the inverse printed; by default it is single precision's.
//
// `in` is read in blocks; what was read but not taken is given back to it
// at the end. Whether a read waits, and flushing `out` before one that
// does, is `in`'s affair.
ExitStatus run_dialogue(ByteSource& in, std::FILE* out, std::FILE* err,
                        const DialogueOptions& options = {});

#endif  // MATINV_DIALOGUE_DIALOGUE_H

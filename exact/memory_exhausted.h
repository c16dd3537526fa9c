// Where memory runs out in exact arithmetic: one handler for every allocation.
#ifndef MATINV_EXACT_MEMORY_EXHAUSTED_H
#define MATINV_EXACT_MEMORY_EXHAUSTED_H

#include <cstddef>

// The big integers and the buffers around them grow with the digits typed,
// and a large matrix of long numbers can exhaust memory. Every allocation
// of the exact path comes here when it fails, GMP's and Boost's own
// included. The handler, set by whoever knows where to say it, must not
// return; without one, the program aborts, as the libraries would.
using MemoryExhaustedHandler = void (*)();
void set_memory_exhausted_handler(MemoryExhaustedHandler handler);

// Calls the handler, then aborts.
[[noreturn]] void memory_exhausted();

// malloc, calloc and realloc that end in memory_exhausted() where they fail;
// a size of 0 asks for one byte.
void* allocate(std::size_t size);
void* allocate_zeroed(std::size_t count, std::size_t size);
void* reallocate(void* block, std::size_t size);

#endif  // MATINV_EXACT_MEMORY_EXHAUSTED_H

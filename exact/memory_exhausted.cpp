// Where memory runs out in exact arithmetic: one handler for every allocation.
#include "memory_exhausted.h"

#include <cstdlib>

namespace {
// Callers of these malloc, calloc and realloc wrappers need no null check: a failed request goes
// to one shared handler, then to abort.
constinit MemoryExhaustedHandler handler = nullptr;
}  // namespace

void set_memory_exhausted_handler(MemoryExhaustedHandler new_handler) { handler = new_handler; }

void memory_exhausted() {
  if (handler != nullptr) {
    handler();
  }
  // Also reached when a handler returns, which keeps the [[noreturn]] promise.
  std::abort();
}

void* allocate(std::size_t size) {
  // malloc(0) may return null, which would pass for exhaustion.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) {
    memory_exhausted();
  }
  return block;
}

void* allocate_zeroed(std::size_t count, std::size_t size) {
  void* block = std::calloc(count == 0 ? 1 : count, size == 0 ? 1 : size);
  if (block == nullptr) {
    memory_exhausted();
  }
  return block;
}

void* reallocate(void* block, std::size_t size) {
  // With size 0, realloc may free the block and return null.
  void* moved = std::realloc(block, size == 0 ? 1 : size);
  if (moved == nullptr) {
    memory_exhausted();
  }
  return moved;
}

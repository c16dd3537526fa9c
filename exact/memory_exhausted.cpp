// Where memory runs out in exact arithmetic: one handler for every allocation.
#include "memory_exhausted.h"

#include <cstdlib>
#include <new>

namespace {
constinit MemoryExhaustedHandler handler = nullptr;
}  // namespace

void set_memory_exhausted_handler(MemoryExhaustedHandler new_handler) {
  handler = new_handler;
  // operator new calls it where it finds no memory, before it would throw;
  // without a handler, it throws, and the program ends unexplained.
  std::set_new_handler(new_handler == nullptr ? nullptr : +[] { memory_exhausted(); });
}

void memory_exhausted() {
  if (handler != nullptr) {
    handler();
  }
  std::abort();
}

void* allocate(std::size_t size) {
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
  void* moved = std::realloc(block, size == 0 ? 1 : size);
  if (moved == nullptr) {
    memory_exhausted();
  }
  return moved;
}

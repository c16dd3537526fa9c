# Settings of each of the project's own targets: language level, warnings
# and, when asked for, sanitizers. They are private to the target, so nothing
# that links a library of the project inherits them. No flag here may change
# floating-point results.
function(matinv_build_settings target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wdouble-promotion -Wold-style-cast
    $<$<BOOL:${MATINV_WARNINGS_AS_ERRORS}>:-Werror>)
  # GCC's "undefined" leaves out float-to-integer overflow; it is asked for
  # by name, as clang's fuzzing build has it.
  if(MATINV_SANITIZE)
    target_compile_options(${target} PRIVATE
      -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow)
  endif()
  if(MATINV_FUZZ)
    target_compile_options(${target} PRIVATE
      -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  # On Windows every executable carries its C++ runtime, so that it runs
  # with the system's DLLs alone, under wine too.
  get_target_property(type ${target} TYPE)
  if(MINGW AND type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE -static)
  endif()
  matinv_harden(${target})
endfunction()

# The program's own code throws nothing and catches nothing: built without
# exceptions and unwind tables, it links no unwinder, personality routine or
# demangler. (The tests, which GoogleTest builds with exceptions, keep them.)
function(matinv_without_unwinding target)
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-asynchronous-unwind-tables)
endfunction()

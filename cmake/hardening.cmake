# Hardening of the program's code, as Debian's hardening=+all gives it: stack
# protector, fortified C library calls, stack clash protection, control-flow
# protection, PIE, and full RELRO with immediate binding. Each flag is used
# only where the toolchain takes it. None changes floating-point results.
# The sanitizer and fuzzing builds instrument the code themselves.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

set(matinv_hardening_compile_options)
set(matinv_hardening_link_options)
if(NOT MATINV_SANITIZE AND NOT MATINV_FUZZ)
  set(flags -fstack-protector-strong -fcf-protection -fstack-clash-protection)
  foreach(flag ${flags})
    string(MAKE_C_IDENTIFIER "MATINV_CXX_HAS${flag}" supported)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported})
      list(APPEND matinv_hardening_compile_options ${flag})
    endif()
  endforeach()
  # Where the C library has no stack protector of its own (Windows), the
  # flag given to the linker brings in GCC's.
  if(MATINV_CXX_HAS_fstack_protector_strong)
    list(APPEND matinv_hardening_link_options -fstack-protector-strong)
  endif()

  # Fortified calls need a C library that provides them (glibc); level 3
  # needs glibc 2.34 and a compiler with __builtin_dynamic_object_size. They
  # work only when optimising, so debug builds go without.
  check_cxx_source_compiles([[
    #include <cstdio>
    #if !defined(__GLIBC__)
    #error no fortified C library
    #endif
    int main() { return 0; }]] MATINV_HAS_FORTIFY)
  check_cxx_source_compiles([[
    #include <cstdio>
    #if !__GLIBC_PREREQ(2, 34) || !__has_builtin(__builtin_dynamic_object_size)
    #error no fortify level 3
    #endif
    int main() { return 0; }]] MATINV_HAS_FORTIFY_3)
  if(MATINV_HAS_FORTIFY_3)
    set(fortify_level 3)
  else()
    set(fortify_level 2)
  endif()
  if(MATINV_HAS_FORTIFY)
    list(APPEND matinv_hardening_compile_options
         $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=${fortify_level}>)
  endif()

  check_linker_flag(CXX LINKER:-z,relro,-z,now MATINV_LINKER_HAS_BIND_NOW)
  if(MATINV_LINKER_HAS_BIND_NOW)
    list(APPEND matinv_hardening_link_options LINKER:-z,relro,-z,now)
  endif()
endif()
check_pie_supported(LANGUAGES CXX)

# Hardens the code of `target`; an executable is also linked hardened.
function(matinv_harden target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE ${matinv_hardening_compile_options})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE ${matinv_hardening_link_options})
  endif()
endfunction()

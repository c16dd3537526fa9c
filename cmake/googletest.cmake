# Finds GoogleTest, or builds it from source with the project's compiler and
# C++ library (needed for libc++ and for Windows). Without it the program is
# built and its tests are not: MATINV_TESTS says which.
if(MATINV_GTEST_SOURCE_DIR)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${MATINV_GTEST_SOURCE_DIR} googletest EXCLUDE_FROM_ALL SYSTEM)  # defines GTest::gtest_main
else()
  find_package(GTest)
endif()

if(TARGET GTest::gtest_main)
  set(MATINV_TESTS ON)
  include(GoogleTest)
else()
  set(MATINV_TESTS OFF)
  message(WARNING "GoogleTest was not found: the program is built, its tests are not. To build "
                  "and run them, install GoogleTest (Debian: apt-get install libgtest-dev).")
endif()

# Adds the test executable `name` from the given sources, linked to the
# given libraries of the project, and its tests to CTest, their names after
# PREFIX where one is given.
function(matinv_add_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX" "SOURCES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest_main)
  matinv_build_settings(${name})
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    # The emulator may take long to start the first time (wine makes its
    # prefix then), so the tests are listed when CTest runs, with time to spare.
    gtest_discover_tests(${name} TEST_PREFIX "${arg_PREFIX}" DISCOVERY_MODE PRE_TEST
                         DISCOVERY_TIMEOUT 600 PROPERTIES TIMEOUT 300)
  else()
    # Each test has a time limit of its own, so that a hang fails in
    # seconds, not at CI's end; the slowest (memcheck, wine) take a few.
    gtest_discover_tests(${name} TEST_PREFIX "${arg_PREFIX}" PROPERTIES TIMEOUT 120)
  endif()
endfunction()

# Registers the test `name` where what it needs, `tool`, is not installed:
# it fails, naming what to install, so that no test is left out in silence.
function(matinv_add_test_that_lacks name tool package)
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -E echo
                   "${name} needs ${tool}, which is not installed (Debian: apt-get install ${package})")
  set_tests_properties(${name} PROPERTIES FAIL_REGULAR_EXPRESSION "not installed" TIMEOUT 10)
endfunction()

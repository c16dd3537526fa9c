# Boost's headers alone, in a folder of their own, so that a cross build
# sees none of the host's other headers: the target boost_headers, made by
# the first folder that asks for it (the big integers where GMP is
# missing, and the tests' oracle).
function(matinv_boost_headers)
  if(TARGET boost_headers)
    return()
  endif()
  find_path(MATINV_BOOST_INCLUDE_DIR boost/multiprecision/cpp_int.hpp
            PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(boost_only ${PROJECT_BINARY_DIR}/boost_only)
  file(MAKE_DIRECTORY ${boost_only})
  file(CREATE_LINK ${MATINV_BOOST_INCLUDE_DIR}/boost ${boost_only}/boost SYMBOLIC)
  add_library(boost_headers INTERFACE)
  target_include_directories(boost_headers SYSTEM INTERFACE ${boost_only})
endfunction()

# Packages: on Windows a ZIP of the program, a text for Windows users and
# the licence; elsewhere a Debian package of the program, its manual page
# and the README.
if(WIN32)
  # The texts with CRLF line ends, as Notepad before Windows 10 wants them.
  foreach(text IN ITEMS packaging/README-windows.txt LICENSE)
    file(READ ${text} content)
    string(REPLACE "\n" "\r\n" content "${content}")
    get_filename_component(name ${text} NAME)
    file(WRITE ${PROJECT_BINARY_DIR}/zip_texts/${name} "${content}")
  endforeach()
  install(FILES ${PROJECT_BINARY_DIR}/zip_texts/README-windows.txt DESTINATION . RENAME README.txt)
  install(FILES ${PROJECT_BINARY_DIR}/zip_texts/LICENSE DESTINATION .)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME matinv-${PROJECT_VERSION}-win64)
  include(CPack)
  return()
endif()

set(CPACK_PACKAGE_NAME matinv)
set(CPACK_PACKAGE_VENDOR "The matinv authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "invert a square matrix typed at the console")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "matinv asks for the dimension (at most 20) and the elements of a square\n\
matrix of real numbers, inverts it in single precision by Gauss-Jordan\n\
elimination with partial pivoting, and prints the inverse and the product\n\
of the matrix with its inverse as a check. It says so when a reply is not\n\
a number, when no inverse could be computed, as for a singular matrix, and\n\
when the inverse cannot be trusted.")
set(CPACK_PACKAGE_CONTACT "matinv developers <matinv@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# GMP's library is opened at run time, where an exact inverse is wanted,
# so the program's links do not name it.
if(MATINV_BIG_INTEGERS_FROM_GMP)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgmp10")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
# Compresses the manual page and adds the copyright and changelog files that
# Debian expects, in the staging tree only: `cmake --install` stays plain.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/debian_files.cmake)
set(CPACK_MATINV_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(CPACK_MATINV_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_MATINV_OBJCOPY ${CMAKE_OBJCOPY})
include(CPack)

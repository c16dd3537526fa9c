# Checks that the program, its manual page and the package's changelog all
# give the project's version. Run by CTest:
#   cmake -DVERSION=x.y.z -DMATINV=path/to/matinv -DSOURCE_DIR=... -P check_version.cmake
# MATINV may be a list: an emulator, then the program.
execute_process(COMMAND ${MATINV} --version OUTPUT_VARIABLE program RESULT_VARIABLE status)
string(REPLACE "\r\n" "\n" program "${program}")  # Windows line ends
if(NOT status EQUAL 0 OR NOT program STREQUAL "matinv ${VERSION}\n")
  message(FATAL_ERROR "matinv --version gave \"${program}\" (status ${status}), not matinv ${VERSION}")
endif()
file(STRINGS "${SOURCE_DIR}/doc/matinv.1" title REGEX "^\\.TH ")
if(NOT title MATCHES "\"matinv ${VERSION}\"")
  message(FATAL_ERROR "the manual page's title line names another version: ${title}")
endif()
file(STRINGS "${SOURCE_DIR}/packaging/changelog" latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^matinv \\(${VERSION}\\) ")
  message(FATAL_ERROR "the changelog's latest entry is for another version: ${latest}")
endif()

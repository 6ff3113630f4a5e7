# Installs the build into a fresh prefix and runs the library lookup test against the
# installed tree. Arguments: BUILD_DIR, TEST_BINARY.
string(RANDOM LENGTH 10 _tag)
set(_prefix "${BUILD_DIR}/install-test-${_tag}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${_prefix}"
                RESULT_VARIABLE _rc OUTPUT_QUIET)
if(NOT _rc EQUAL 0)
  file(REMOVE_RECURSE "${_prefix}")
  message(FATAL_ERROR "install into ${_prefix} failed: ${_rc}")
endif()
if(NOT EXISTS "${_prefix}/lib/kestrine/libqelmath.so")
  file(REMOVE_RECURSE "${_prefix}")
  message(FATAL_ERROR "libqelmath.so is not in ${_prefix}/lib/kestrine")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "KESTRINE_PROGRAM_FOLDER=${_prefix}/bin/" "${TEST_BINARY}"
          --gtest_filter=LibraryLayoutTest.*
  RESULT_VARIABLE _rc)
file(REMOVE_RECURSE "${_prefix}")
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "the installed library was not found from ${_prefix}/bin: ${_rc}")
endif()

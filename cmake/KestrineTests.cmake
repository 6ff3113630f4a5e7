include(GoogleTest)

# The real files of other programs that tests read; a checkout in a worktree names the
# shared folder it sits beside with -DKESTRINE_TESTDATA=...
set(KESTRINE_TESTDATA "${CMAKE_SOURCE_DIR}/../shared/testdata" CACHE PATH
    "folder of the shared test files")

# Every *.cpp below a folder, sub-folders included, so a new sub-folder is never left out
# of the build silently; test, benchmark and fuzz folders build their own targets.
# Those folders are matched inside the checkout only, so that a checkout that itself
# sits in a folder of such a name still builds.
function(kestrine_sources out folder)
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS "${folder}/*.cpp")
  set(_kept)
  foreach(f IN LISTS _all)
    file(RELATIVE_PATH _rel "${CMAKE_SOURCE_DIR}" "${f}")
    if(NOT _rel MATCHES "(^|/)(tests|bench|fuzz)/")
      list(APPEND _kept "${f}")
    endif()
  endforeach()
  set(${out} ${_kept} PARENT_SCOPE)
endfunction()

# One test executable per folder of test sources; every *.cpp in the folder joins it,
# so new test files need no edit here.
function(kestrine_test_folder name folder)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  # The shared test support brings the test main: C locale and a fresh state before
  # each test. Reach the test data through kestrine::testing::testdata().
  target_link_libraries(${name} PRIVATE ${ARGN} kestrine_test_support GTest::gtest)
  target_compile_definitions(${name} PRIVATE
    KESTRINE_TESTDATA_DIR="${KESTRINE_TESTDATA}")
  # Test code gains little from -O2 and full debug information: -Og and line tables
  # (enough for a backtrace) compile the test batches in about a third of the time of
  # -O2 -g (a quarter less than -O1, with the same test run times). The code under test
  # keeps the build type's flags.
  target_compile_options(${name} PRIVATE "$<$<CONFIG:RelWithDebInfo,Release>:-Og;-g1>")
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # Listed for test.sh, whose main pass runs each program once in one process.
  set_property(GLOBAL APPEND PROPERTY KESTRINE_TEST_PROGRAMS "$<TARGET_FILE:${name}>")
  # One ctest entry per test, for filtering locally with ctest -R. They are listed when
  # ctest starts (building never runs a program) and carry the label "unit", so test.sh
  # leaves them out (ctest -LE unit) after running the same tests in-process.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS unit)
  # The number tests of a program (suites named CommaLocale...) run once more with a
  # comma-decimal locale in the environment, as a user in Germany starts the program.
  foreach(_source IN LISTS _sources)
    file(STRINGS "${_source}" _comma REGEX "TEST(_F|_P)?\\(CommaLocale" LIMIT_COUNT 1)
    if(_comma)
      add_test(NAME ${name}_comma_locale COMMAND ${name} --gtest_filter=CommaLocale*)
      set_tests_properties(${name}_comma_locale PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;LANG=de_DE.UTF-8;LC_ALL=de_DE.UTF-8")
      break()
    endif()
  endforeach()
endfunction()

# A static library of every *.cpp in the listed sub-folders (tests excluded). When no
# source exists yet it is an INTERFACE library, so dependants link it all the same.
function(kestrine_glob_library name base)
  set(_sources)
  foreach(sub IN LISTS ARGN)
    kestrine_sources(_s "${base}/${sub}")
    list(APPEND _sources ${_s})
  endforeach()
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${base})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${base})
  endif()
endfunction()

# One program per fuzz_*.cpp of the calling folder, each linking the given libraries,
# and a target of the given name that builds them all. With KESTRINE_FUZZ (clang) they
# are libFuzzer programs; in the normal build each is <name>_replay, which runs its
# target over the seeds scripts/fuzz.sh makes, as the ctest entry FuzzReplay.<name>.
# Every target reaches the shared fuzz helpers as "support/fuzz_*.h".
function(kestrine_fuzz_targets aggregate library)
  file(GLOB _targets CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/fuzz_*.cpp")
  set(_all)
  # The replay main is one object for every replay program, compiled once.
  if(NOT KESTRINE_FUZZ AND NOT TARGET kestrine_fuzz_replay_main)
    add_library(kestrine_fuzz_replay_main OBJECT
                ${PROJECT_SOURCE_DIR}/tests/support/fuzz_replay_main.cpp)
  endif()
  foreach(src IN LISTS _targets)
    get_filename_component(name ${src} NAME_WE)
    if(KESTRINE_FUZZ)
      add_executable(${name} ${src})
      target_link_libraries(${name} PRIVATE ${library} ${ARGN})
      target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tests)
      target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
      target_link_options(${name} PRIVATE -fsanitize=fuzzer)
      list(APPEND _all ${name})
    else()
      add_executable(${name}_replay ${src} $<TARGET_OBJECTS:kestrine_fuzz_replay_main>)
      target_link_libraries(${name}_replay PRIVATE ${library} ${ARGN})
      target_include_directories(${name}_replay PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tests)
      add_test(NAME FuzzReplay.${name}
               COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/fuzz.sh --replay ${CMAKE_BINARY_DIR} ${name})
      set_tests_properties(FuzzReplay.${name} PROPERTIES
        ENVIRONMENT "KESTRINE_TESTDATA=${KESTRINE_TESTDATA};QT_QPA_PLATFORM=offscreen")
      list(APPEND _all ${name}_replay)
    endif()
  endforeach()
  add_custom_target(${aggregate} DEPENDS ${_all})
endfunction()

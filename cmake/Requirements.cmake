# Says in one line which Debian package is missing, instead of a page of CMake errors.

function(zem56_require_package found_var debian_package what)
  if(NOT ${found_var})
    # Not "sudo ...": a root shell in a new container has no sudo.
    message(FATAL_ERROR "Missing Debian package '${debian_package}' (${what}): ./test.sh "
                        "installs every missing package, or as root: "
                        "apt-get update && apt-get install -y ${debian_package}")
  endif()
endfunction()

if(NOT CMAKE_GENERATOR MATCHES "Ninja")
  message(STATUS "Tip: configure with -G Ninja (Debian package 'ninja-build') for faster builds")
endif()

if(ZEM56_BUILD_TESTS)
  find_package(GTest CONFIG QUIET)
  zem56_require_package(GTest_FOUND libgtest-dev "GoogleTest, for the tests")
  include(GoogleTest)
endif()

if(ZEM56_BUILD_BENCH)
  find_package(benchmark CONFIG QUIET)
  zem56_require_package(benchmark_FOUND libbenchmark-dev "Google Benchmark, for the benchmarks")
endif()

# Adds a GoogleTest executable linked against the given libraries and the test support
# library, and registers its tests. A missing source stops the configuration, as it does for
# every target.
function(zem56_add_test name)
  if(NOT ZEM56_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # The file system the test runs on: the operating system's, unless it names the recording
  # one.
  if(NOT recording_file_system IN_LIST T_LIBS)
    list(APPEND T_LIBS real_file_system)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} testing GTest::gtest GTest::gtest_main)
  # Test names are the names the tests are given; a parameter's value is never appended.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES
                       PROPERTIES LABELS unit)
endfunction()

# The packages the build needs, each missing one said in one line instead of a page of CMake
# errors.
include(${CMAKE_CURRENT_LIST_DIR}/RequirePackage.cmake)

if(NOT CMAKE_GENERATOR MATCHES "Ninja")
  message(STATUS "Tip: configure with -G Ninja (Debian package 'ninja-build') for faster builds")
endif()

if(ZEM56_TSAN)
  if(ZEM56_SANITIZE)
    message(FATAL_ERROR "ZEM56_TSAN and ZEM56_SANITIZE do not go together: build them apart")
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZEM56_TSAN needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ "
                        "in a new build folder")
  endif()
  # Clang's ThreadSanitizer run-time comes in a package of its own.
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=thread)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=thread)
  check_cxx_source_compiles("int main() { return 0; }" ZEM56_TSAN_LINKS)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  string(REGEX MATCH "^[0-9]+" clang_major "${CMAKE_CXX_COMPILER_VERSION}")
  zem56_require_package(ZEM56_TSAN_LINKS libclang-rt-${clang_major}-dev
                        "clang's ThreadSanitizer run-time" scripts/tsan_run.sh)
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

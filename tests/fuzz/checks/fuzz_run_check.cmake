# Run with cmake -P: the fuzz run's command line under each compiler. libFuzzer writes the new
# inputs it finds into its first corpus folder, so that must be the build tree's folder, with
# the seed folders (the checkout's and the shared corpus) after it as inputs only; the
# random-input driver writes nothing and is given the seeds alone.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/ZorvaneFuzzRun.cmake)

set(failures "")
foreach(case
    "Clang|prog -max_total_time=5 /build/corpus/id3v2 /src/tests/fuzz/seeds/id3v2 /src/../shared/corpus/mutagen"
    "AppleClang|prog -max_total_time=5 /build/corpus/id3v2 /src/tests/fuzz/seeds/id3v2 /src/../shared/corpus/mutagen"
    "GNU|prog --seconds=5 /src/tests/fuzz/seeds/id3v2 /src/../shared/corpus/mutagen")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 CMAKE_CXX_COMPILER_ID)
  list(GET parts 1 expected)
  zv_fuzz_run(run prog 5 /build/corpus/id3v2 /src/tests/fuzz/seeds/id3v2 /src/../shared/corpus/mutagen)
  list(JOIN run " " got)
  if(NOT got STREQUAL expected)
    string(APPEND failures "\n  ${CMAKE_CXX_COMPILER_ID}: '${got}', expected '${expected}'")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "fuzz run command lines:${failures}")
endif()

# Build time of the big builds (the sanitizer and thread-checker runs of scripts/test.sh, from an
# empty compiler cache on a small machine). Most of a unit's front-end time goes to the same Qt,
# GoogleTest and standard headers, so the library and test targets compile their units in
# unity batches, which read those headers once per batch; built unit by unit (ZV_UNITY=OFF),
# they reuse one precompiled header of their kind instead of parsing them again.
#
# The checked builds of scripts/test.sh compile with clang 14 (ZV_CHECKED_CC and ZV_CHECKED_CXX
# select another compiler). Clang compiles an instrumented test program in about half GCC's CPU
# time (the tags' tests, one unit at -O0: 16.7 s against 30.6 s, no compiler cache) and a library
# batch in a little less (the tags library's first batch: 15.0 s against 17.5 s). The whole
# sanitizer build of scripts/test.sh, from an empty compiler cache on two cores, took 40m37s (4,184
# s of CPU) with GCC, 26m39s to 30m41s (2,891 to 3,381 s, two runs beside other builds) with clang
# and libFuzzer's coverage in every object, and 18m32s (2,125 s) with clang as scripts/test.sh
# now builds it, the coverage in the fuzz targets alone (cmake/ZorvaneOptions.cmake). The tests
# of the default run then took 868 s of CPU (10m01s), against 779 s with GCC and 1,610 s with the
# coverage everywhere; the window runs 361 s (4m03s). By the steps' own time with clang and the
# coverage: library and program units 36 %, test programs 22 %, their links with the test listing
# 12 %, benchmarks 12 %, the tests' tools and probes 7 %, fuzz targets 4 %, other links 7 %.
# Clang's undefined behaviour checks also catch what GCC's do not (a floating-point value
# converted to an out-of-range integer, a call through a pointer to another function type, a
# member read of an object already destroyed).
#
# zv_speed_up_targets(): call once, at the end of the top-level CMakeLists, after every folder
# has added its targets. It applies the shared headers (when ZV_PCH) to each static library
# named zv_* that links Qt Core and is compiled as the system's own code, and to each test
# executable named *_tests; it compiles the static libraries zv_* and every program in unity
# batches (see zv_use_unity_batches), the *_tests programs of the checked builds without
# optimisation (see zv_test_programs_unoptimised); then it leaves Qt's meta-object compiler out
# of every target that declares no Qt meta-object (see zv_moc_only_where_needed).

option(ZV_UNITY "Compile library and test targets in unity batches" ON)
# Sixteen: the sanitizer build of the cover, tag and drawing libraries with those they link took
# 677 s of CPU in batches of eight and 510 s in batches of sixteen (no compiler cache).
set(ZV_UNITY_BATCH_SIZE 16 CACHE STRING "Units per unity batch of a library (0: the whole target in one)")
# Test files are mostly GoogleTest macros over the same headers, which a batch reads once, and at
# -O0 most of a batch's time goes to emitting the inline code of those headers, once per batch: a
# test program is one unit. The views' tests (43 files) took 168 s of CPU in three batches of 16
# and 125 s in one (2 GB of memory at most); batches are cut in file order, so 33 files made a
# batch of a single file. A change to one test file recompiles its whole program; a developer
# who minds can configure a smaller size.
set(ZV_UNITY_TEST_BATCH_SIZE 0 CACHE STRING "Units per unity batch of a test program (0: the whole program in one)")
# With unity batches the shared headers are parsed once per batch, and loading the precompiled
# header (a large file, most of its cost system time) no longer pays: a cold sanitizer build of
# foundation_tests and its libraries took 429 s CPU without it and 528 s with it (1,023 s unit
# by unit with it). Unit by unit, the precompiled header still wins. The same holds for the
# window libraries' heavier Qt Widgets headers: a header of Qt Widgets, Gui, Core and the standard
# headers, reused by every library linking Qt Widgets, made a cold build of nine window batches
# (theater views and dialogs, studio window, with the few small batches they wait for) 446 s of CPU
# against 348 s without it, and a build from the filled compiler cache 47 s against 9 s (the
# 170 MB header is loaded, or hashed, once per batch).
if(ZV_UNITY)
  set(zv_pch_default OFF)
else()
  set(zv_pch_default ON)
endif()
option(ZV_PCH "Precompile the headers every library and test target shares" ${zv_pch_default})

# What most units of the libraries include: Qt Core's text and file classes and the standard
# library. The library code is compiled with Qt's strict text casts, the tests without, and Qt's
# headers read those switches, so each kind has its own precompiled header.
set(ZV_PCH_LIBRARY_HEADERS
  <QByteArray> <QDir> <QFile> <QFileInfo> <QString> <QStringList>
  <algorithm> <array> <atomic> <chrono> <cstdint> <cstring> <functional> <map> <memory>
  <mutex> <string> <utility> <vector>)
set(ZV_PCH_TEST_HEADERS <gtest/gtest.h> ${ZV_PCH_LIBRARY_HEADERS} <thread>)

# zv_links_qt_core(<target> <out-var>): whether <target> links Qt Core, directly or through the
# libraries it links (a precompiled Qt header needs Qt's include folders).
function(zv_links_qt_core target out)
  set(seen "")
  set(queue ${target})
  set(found FALSE)
  while(queue AND NOT found)
    list(POP_FRONT queue item)
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
      continue()
    endif()
    if(item MATCHES "^Qt6::Core$|^Qt6::CorePrivate$")
      set(found TRUE)
      break()
    endif()
    get_target_property(type ${item} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${item} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link ${links})
      # Generator expressions ($<LINK_ONLY:...> and the like) carry no headers of their own.
      if(NOT link MATCHES "^\\$<")
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# zv_all_targets(<out-var> <dir>): the targets defined in <dir> and its sub-folders (never an
# imported one: a folder's build-system targets are its own).
function(zv_all_targets out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    zv_all_targets(sub_targets ${sub})
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# zv_pch_target(<name> <library-code?> <libraries...>): an object library that only builds a
# precompiled header for others to reuse, with the compile settings of the targets reusing it.
function(zv_pch_target name library_code headers)
  set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// The precompiled header's own unit: nothing beyond the header.\n")
  endif()
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  if(library_code)
    zv_library_code(${name})
  endif()
  target_precompile_headers(${name} PRIVATE ${${headers}})
  zv_pch_settings(${name})
endfunction()

# zv_pch_settings(<target>): the settings a precompiled header records and every target using it
# must share. Some libraries bring -pthread (GoogleTest, the thread libraries), which defines
# _REENTRANT; giving it to all keeps one header valid for all of them.
function(zv_pch_settings target)
  target_compile_options(${target} PRIVATE -pthread)
endfunction()

# zv_uses_moc(<target> <out-var>): whether a source of <target>, or a header beside a source with
# its base name (the files Qt's automatic moc reads), declares a Qt meta-object.
function(zv_uses_moc target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(found FALSE)
  foreach(source ${sources})
    if(source MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(REPLACE_EXTENSION path LAST_ONLY .h OUTPUT_VARIABLE header)
    foreach(file ${path} ${header})
      if(EXISTS ${file} AND NOT IS_DIRECTORY ${file})
        file(STRINGS ${file} lines REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_INTERFACES")
        if(lines)
          set(found TRUE)
          break()
        endif()
      endif()
    endforeach()
    if(found)
      break()
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# zv_moc_only_where_needed(): Qt's automatic moc is on for the whole tree, but a target without
# any meta-object still gets a generator step and an empty unit to compile (with the
# precompiled header, seconds each, in more than a hundred targets). Those targets go without.
function(zv_moc_only_where_needed)
  zv_all_targets(targets ${PROJECT_SOURCE_DIR})
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      zv_uses_moc(${target} uses)
      if(NOT uses)
        set_target_properties(${target} PROPERTIES AUTOMOC OFF)
      endif()
    endif()
  endforeach()
endfunction()

# Unity batches: each library and program compiles its units in batches of
# ZV_UNITY_BATCH_SIZE (test programs: ZV_UNITY_TEST_BATCH_SIZE), one generated unit including
# that many sources, so the shared headers are read (or their precompiled form loaded) once per
# batch instead of once per unit.
# File-local names (anonymous namespaces, static functions and constants) of the units of one
# batch share a scope. Two units of one target must therefore never define the same file-local
# name: a second copy of a helper becomes one shared helper, and a name of the unit's own gets a
# name that says what it is for. Batches are cut by position in the target's sorted source
# list, so a file added later moves the cuts, and two units that never met may meet. To see
# every clash a target could ever have, build with -DZV_UNITY_BATCH_SIZE=0
# -DZV_UNITY_TEST_BATCH_SIZE=0 (each target is one batch); the compiler then names both
# definitions ("redefinition of ..." or -Wsubobject-linkage). ZV_UNITY=OFF builds unit by unit,
# as before (ZV_UNITY and the batch sizes are set near the top, since the precompiled header's
# default follows them).

# The batches are written here rather than by CMake's own unity builds: CMake's batch files
# include their sources by absolute path, so a batch of a clone in another folder is a different
# file to the compiler cache, which in its depend mode (scripts/test.sh) hashes the file it
# compiles. These batch files include their sources by paths relative to the clone (found through
# its folder on the include path) or, outside it, to themselves, and so are the same in every
# clone.
# A source stays out of the batches, compiled on its own, where CMake's batches would leave it out
# (SKIP_UNITY_BUILD_INCLUSION, compile settings of its own), where it includes the output Qt's moc
# makes of it (moc then finds it as a source), and where a target outside the batches compiles it.
function(zv_use_unity_batches)
  if(NOT ZV_UNITY)
    return()
  endif()
  zv_all_targets(targets ${PROJECT_SOURCE_DIR})
  set(batched "")
  set(unbatched_sources "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    # Every program too (the tools and probes the tests start, the fuzz targets): most have one
    # unit, which stays as it is, but a tool of several units reads the headers once.
    if((type STREQUAL "STATIC_LIBRARY" AND target MATCHES "^zv_") OR type STREQUAL "EXECUTABLE")
      list(APPEND batched ${target})
    elseif(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT type STREQUAL "UTILITY")
      zv_cxx_sources(${target} sources)
      list(APPEND unbatched_sources ${sources})
    endif()
  endforeach()
  foreach(target ${batched})
    if(target MATCHES "_tests$")
      set(size ${ZV_UNITY_TEST_BATCH_SIZE})
    else()
      set(size ${ZV_UNITY_BATCH_SIZE})
    endif()
    zv_cxx_sources(${target} sources)
    set(members "")
    foreach(path ${sources})
      get_source_file_property(skip ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      get_source_file_property(options ${path} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
      get_source_file_property(definitions ${path} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
      get_source_file_property(flags ${path} TARGET_DIRECTORY ${target} COMPILE_FLAGS)
      get_source_file_property(includes ${path} TARGET_DIRECTORY ${target} INCLUDE_DIRECTORIES)
      set(own_moc "")
      if(EXISTS ${path})
        file(STRINGS ${path} own_moc REGEX "^#include \"[^\"]*\\.moc\"")
      endif()
      if(NOT skip AND NOT options AND NOT definitions AND NOT flags AND NOT includes AND NOT own_moc
         AND NOT path IN_LIST unbatched_sources)
        list(APPEND members ${path})
      endif()
    endforeach()
    list(LENGTH members count)
    if(count LESS 2)
      continue()
    endif()
    if(size EQUAL 0)
      set(size ${count})
    endif()
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(batch_dir ${binary_dir}/zv_batches/${target})
    set(index 0)
    set(content "")
    set(batch_files "")
    foreach(path ${members})
      # A source of the clone is named from the clone's folder, which every unit has on its include
      # path, so that assertions and sanitizer reports name it as the clone does.
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${path} NORMALIZE in_clone)
      if(in_clone)
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
      else()
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${batch_dir} OUTPUT_VARIABLE relative)
      endif()
      string(APPEND content "#include \"${relative}\"\n")
      math(EXPR index "${index} + 1")
      math(EXPR rest "${index} % ${size}")
      if(rest EQUAL 0 OR index EQUAL count)
        math(EXPR batch "(${index} - 1) / ${size}")
        zv_write_batch(${batch_dir}/batch_${batch}.cpp "${content}")
        list(APPEND batch_files ${batch_dir}/batch_${batch}.cpp)
        set(content "")
      endif()
    endforeach()
    set_source_files_properties(${members} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${batch_files})
    if(type STREQUAL "EXECUTABLE")
      # A test's TEST_F classes derive from its fixture, which lives in the file's anonymous
      # namespace (a tool's classes may hold its file-local helpers the same way). In a batch
      # the file is no longer the unit's main file, and GCC warns as if the fixture were in a
      # header; the names are unique in the program anyway.
      target_compile_options(${target} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
    endif()
  endforeach()
endfunction()

# zv_cxx_sources(<target> <out-var>): the absolute paths of <target>'s C++ sources, in its order.
function(zv_cxx_sources target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(paths "")
  foreach(source ${sources})
    if(NOT source MATCHES "^\\$<" AND source MATCHES "\\.(cpp|cc|cxx)$")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
      list(APPEND paths ${path})
    endif()
  endforeach()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

# zv_write_batch(<file> <includes>): writes a batch file, leaving it untouched when its content is
# unchanged so that a new configure run compiles nothing again.
function(zv_write_batch file includes)
  file(CONFIGURE OUTPUT ${file} CONTENT "// Written by the build: one unit of several sources.\n${includes}" @ONLY)
endfunction()

# zv_test_programs_unoptimised(): in the checked builds (sanitizers, thread checker) the units of
# the *_tests programs are compiled without optimisation. Their code is mostly GoogleTest's
# macros, whose instrumented code takes the optimiser most of a batch's time (a batch of eight
# cover tests: 46 s of CPU at -O1, 26 s at -O0), while the tests' time goes to the libraries,
# which stay optimised. The test units also go without line tables (-g0): a tenth of a batch's
# time, while a failed assertion names its file and line itself and a report keeps the lines of
# the libraries. In the sanitizer build they are checked by AddressSanitizer alone: the undefined
# behaviour checks of GoogleTest's macros took a quarter of a test batch's time, and every
# library, tool and fuzz target, the code under test, keeps them.
# AddressSanitizer still checks every access of the test units, but through a call into its
# runtime rather than inline code at each access, and without the marks that find a use of a
# local variable after its scope: the instrumented code of a test batch is what the compiler
# spends the rest of its time on. A test batch (the tags' tests, 23 files, GCC, no compiler
# cache) took 32.7 s of CPU with the inline checks, 24.1 s with the calls, and 23.8 s without
# AddressSanitizer at all; the checks' run time goes to the libraries, whose code keeps them
# inline. (Clang takes the threshold as an LLVM option; its builds keep the default.)
# The tools, probes and fuzz targets of tests/ are glue around the libraries, which do their
# work: their own units are compiled without optimisation too, and checked the same way.
# The benchmarks are measured in a Release build; a checked build that includes them
# (ZV_BUILD_BENCH, which scripts/test.sh leaves off) gives their units the test units' options. A
# benchmark is one unit that mostly parses the window headers, so this saves a tenth of it (GCC,
# no compiler cache, two cores: the browser's paint benchmark 15.7 s of CPU against 13.6 s, the
# song list's 15.6 s against 14.1 s, a mean of two), over some sixty units that took a sixth of
# the cold sanitizer build.
function(zv_test_programs_unoptimised)
  if(NOT ZV_SANITIZE AND NOT ZV_TSAN)
    return()
  endif()
  set(test_options -O0 -g0)
  set(glue_options -O0)
  if(ZV_SANITIZE)
    list(APPEND test_options -fno-sanitize=undefined)
    set(asan_by_calls -fno-sanitize-address-use-after-scope
        $<$<CXX_COMPILER_ID:GNU>:--param=asan-instrumentation-with-call-threshold=0>)
    list(APPEND test_options ${asan_by_calls})
    list(APPEND glue_options ${asan_by_calls})
  endif()
  zv_all_targets(targets ${PROJECT_SOURCE_DIR})
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(dir ${target} SOURCE_DIR)
    string(FIND "${dir}/" "${PROJECT_SOURCE_DIR}/tests/" in_tests)
    string(FIND "${dir}/" "${PROJECT_SOURCE_DIR}/bench/" in_bench)
    if(type STREQUAL "EXECUTABLE" AND target MATCHES "_tests$")
      target_compile_options(${target} PRIVATE ${test_options})
    elseif(in_bench EQUAL 0 AND (type STREQUAL "EXECUTABLE" OR type STREQUAL "STATIC_LIBRARY"))
      target_compile_options(${target} PRIVATE ${test_options})
    elseif(type STREQUAL "EXECUTABLE" AND in_tests EQUAL 0)
      target_compile_options(${target} PRIVATE ${glue_options})
    endif()
  endforeach()
  # The tests' precompiled header is valid only with the settings of the units reusing it.
  if(TARGET zv_pch_tests)
    target_compile_options(zv_pch_tests PRIVATE ${test_options})
  endif()
endfunction()

function(zv_speed_up_targets)
  zv_use_shared_headers()
  zv_use_unity_batches()
  zv_test_programs_unoptimised()
  zv_moc_only_where_needed()
endfunction()

function(zv_use_shared_headers)
  if(NOT ZV_PCH)
    return()
  endif()
  zv_all_targets(targets ${PROJECT_SOURCE_DIR})
  set(libraries "")
  set(tests "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" AND target MATCHES "^zv_" AND NOT target MATCHES "^zv_test_|^zv_bench_|^zv_fake_")
      # The library header is built with the strict text casts of the system's own code; a
      # helper library without them (the tools' command line) parses its headers itself.
      get_target_property(definitions ${target} COMPILE_DEFINITIONS)
      zv_links_qt_core(${target} with_qt)
      if(with_qt AND "QT_NO_CAST_FROM_ASCII" IN_LIST definitions)
        list(APPEND libraries ${target})
      endif()
    elseif(type STREQUAL "EXECUTABLE" AND target MATCHES "_tests$")
      list(APPEND tests ${target})
    endif()
  endforeach()
  if(libraries)
    zv_pch_target(zv_pch_library TRUE ZV_PCH_LIBRARY_HEADERS Qt6::Core)
    foreach(target ${libraries})
      target_precompile_headers(${target} REUSE_FROM zv_pch_library)
      zv_pch_settings(${target})
    endforeach()
  endif()
  if(tests)
    find_package(GTest REQUIRED)
    find_package(Threads REQUIRED)
    zv_pch_target(zv_pch_tests FALSE ZV_PCH_TEST_HEADERS Qt6::Core GTest::gtest GTest::gmock Threads::Threads)
    foreach(target ${tests})
      target_precompile_headers(${target} REUSE_FROM zv_pch_tests)
      zv_pch_settings(${target})
    endforeach()
  endif()
endfunction()

# The compiler cache takes a unit built with a precompiled header only when told that the header's
# macros and time stamps are its own business (ccache's "sloppiness" for precompiled headers).
if(ZV_PCH AND ZV_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
      ${ZV_CCACHE})
endif()

# Compiler settings shared by every target of the tree.

# Includes go by path from the repository root: #include "foundation/text/text_utils.h".
include_directories(${PROJECT_SOURCE_DIR})

# Bytes never silently become text, and Qt's lower-case keywords stay out of our names.
add_compile_definitions(QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY)
# GCC's -Wshadow also reports a parameter that hides a member of its class; clang's says that only
# under -Wshadow-field, which the checked builds (clang) need so that they stop what GCC, the
# compiler of the Release build a user runs, would warn about (a window's "Name" or "Tag").
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow
  $<$<CXX_COMPILER_ID:Clang>:-Wshadow-field>
  $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>
  $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual>)
# The CI build keeps the count at zero.
option(ZV_WERROR "Treat warnings as errors" OFF)
if(ZV_WERROR)
  add_compile_options(-Werror)
endif()

if(ZV_SANITIZE AND ZV_TSAN)
  message(FATAL_ERROR "ZV_SANITIZE and ZV_TSAN cannot be combined")
endif()
if(ZV_SANITIZE)
  # GCC's bounds and string-size warnings misfire on instrumented code (size checks on a
  # QByteArray are not tied to its shared empty buffer); the plain builds keep them, and
  # AddressSanitizer checks the real accesses at run time. (Clang has no string-size switches,
  # which it would stop at with warnings as errors, and its bounds warning is kept.)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
                      $<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds>
                      $<$<CXX_COMPILER_ID:GNU>:-Wno-stringop-overread>
                      $<$<CXX_COMPILER_ID:GNU>:-Wno-stringop-overflow>)
  add_link_options(-fsanitize=address,undefined)
  # Clang links the runtime into each program by default, GCC uses its shared library; clang's
  # programs use the shared one too. With the runtime linked in, the program's window runs failed
  # on a leak report that the shared runtime (GCC's or clang's) does not make: 255 copies of GL
  # entry point names that Mesa's dispatch library (libglapi) keeps for as long as it is loaded,
  # allocated when Qt first makes its shared GL context current. The library is unloaded when the
  # program closes its display, and the report's stack stops in it, so no suppression can name
  # it. The programs find the runtime through their run path. A target with the property
  # ZV_SANITIZER_RUNTIME_LINKED_IN keeps clang's default (the fuzz targets: libFuzzer puts the C++
  # library ahead of a shared runtime, which must be loaded first).
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-${CMAKE_SYSTEM_PROCESSOR}.so
                    OUTPUT_VARIABLE zv_asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    cmake_path(GET zv_asan_runtime PARENT_PATH zv_asan_runtime_dir)
    add_link_options("$<$<NOT:$<BOOL:$<TARGET_PROPERTY:ZV_SANITIZER_RUNTIME_LINKED_IN>>>:-shared-libasan;-Wl,-rpath,${zv_asan_runtime_dir}>")
  endif()
  # Its programs start hundreds of times in a test run (each group of tests, each tool a test
  # runs). As position-independent executables they spend much of their start-up in the loader,
  # applying close to a million relocations to their instrumented data; linked at a fixed address
  # they have none, and a test program starts in about three quarters of the CPU time (0.75 s
  # against 1.0 s for the covers' tests, doing nothing). What they test is the same code.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()
if(ZV_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
# The checked builds keep line tables only and go without optimisation: a cold run on two cores
# is bound by the CPU its compiles take, and a library batch compiles in half the CPU time at -O0
# (9.2 s against 18.3 s at -Og under the address checker; 7.9 s against 10.7 s under the thread
# checker), while the tests, whose own programs were already unoptimised, take about 5% more CPU.
# These options come after the build type's flags, so they win.
if(ZV_SANITIZE OR ZV_TSAN)
  add_compile_options(-O0 -g1)
  # Their programs are large (tens of MB of instrumented code), and LLVM's linker links them in
  # about half the CPU time of the system's default one (a test program of the covers: 3.0 s
  # against 5.1 s), which counts over some eighty programs. The plain builds keep the default.
  # mold (Debian's 1.10) took the same CPU time as LLVM's linker (the theater window's tests:
  # 4.5 s each), and leaving the debug sections out (what split debug info would spare the link)
  # saves a quarter of that: the links are a small share of a cold build, and neither pays for
  # another tool or for stack traces that need files beside the programs.
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld ZV_HAVE_LLD)
  if(ZV_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# A fuzz build under clang gives libFuzzer coverage of the code under test, not of the harness
# alone: every object carries the coverage counters, and every program links the counters'
# runtime (without libFuzzer's main). The fuzz targets add -fsanitize=fuzzer on top. Under GCC
# the targets use the random-input driver, which needs no instrumentation.
# The counters and the comparison tracing then run in every program of the build, tests
# included, and every unit compiles them: the covers' tests took about a fifth more user CPU time
# with them (5.7 to 6.2 s against 4.4 to 5.1 s, three runs each on two busy cores; the tags' tests
# showed no difference), and the cold run of scripts/test.sh on two cores took 1,610 s of CPU for
# the tests and 3,381 s for the build with them, 868 s and 2,125 s without (the first run with the
# sanitizer runtime linked into each program, the second with the shared one).
# scripts/test.sh turns them off (ZV_FUZZ_COVERAGE=OFF): its fuzz runs feed the seeds for a few
# seconds, which needs no guidance, and its fuzz targets still build and run as libFuzzer
# programs (their own unit keeps the coverage). The long fuzz runs keep the default.
option(ZV_FUZZ_COVERAGE "Under clang, give the fuzz targets coverage of all code they run (every object of the build)" ON)
if(ZV_FUZZ AND ZV_FUZZ_COVERAGE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()

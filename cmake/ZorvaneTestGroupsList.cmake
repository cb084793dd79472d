# Run with cmake -P after a test program is built: writes the names of its GoogleTest tests
# ("Suite.Test", one a line) to <out>, for CTest to group (cmake/ZorvaneTestGroupsAdd.cmake).
#   -D program=<test program> -D out=<file>
execute_process(COMMAND ${program} --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${program} failed (${result}):\n${listing}\n${errors}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(names "")
set(suite "")
foreach(line IN LISTS lines)
  # "Suite." or "Prefix/Suite.  # TypeParam = ..." opens a suite; "  Test" or
  # "  Test/0  # GetParam() = ..." is one of its tests. Disabled tests never run in a group.
  if(line MATCHES "^([^ #]+)\\.")
    set(suite ${CMAKE_MATCH_1})
  elseif(line MATCHES "^  ([^ #]+)" AND suite)
    set(test ${CMAKE_MATCH_1})
    if(NOT suite MATCHES "(^|/)DISABLED_" AND NOT test MATCHES "^DISABLED_")
      string(APPEND names "${suite}.${test}\n")
    endif()
  endif()
endforeach()

# Rewritten only when the list changes, so CTest's view of an unchanged program stays as it was.
set(old "")
if(EXISTS ${out})
  file(READ ${out} old)
endif()
if(NOT old STREQUAL names)
  file(WRITE ${out} "${names}")
endif()

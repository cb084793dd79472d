# zv_add_test_groups(<target> <label>): registers the GoogleTest tests of <target> with CTest, one
# CTest test per few suites (see ZorvaneTestGroupsAdd.cmake for why), each labelled <label> unless a
# rule of the program's labels file (<target>_labels.cmake beside it, see ZorvaneTestLabels.cmake)
# says otherwise. The names are listed from the program after each build of it.
# ZV_TEST_PROCESS_PER_TEST=ON gives every test a CTest test and a process of its own, to find a
# test that depends on what an earlier one in its process left behind.
option(ZV_TEST_PROCESS_PER_TEST "CTest starts a process for every test rather than for every suite" OFF)
# Each test still starts with fresh folders and settings (tests/support/test_main.cpp); a test
# that needs a fresh process of its own says so (zv_add_tests_alone). A CTest test of several
# suites is named after them, "SuiteA:SuiteB", so `ctest -R SuiteB` still finds it.
set(ZV_TEST_SUITES_PER_PROCESS 4 CACHE STRING "Whole GoogleTest suites (of the same labels) CTest runs in one process")

function(zv_add_test_groups target label)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.txt)
  set(rules_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake)
  # The rules are added by later calls of this configure run; a removed rule must not linger.
  file(WRITE ${rules_file} "")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D program=$<TARGET_FILE:${target}> -D out=${list_file}
            -P ${PROJECT_SOURCE_DIR}/cmake/ZorvaneTestGroupsList.cmake
    BYPRODUCTS ${list_file}
    VERBATIM)
  file(GENERATE OUTPUT ${include_file} CONTENT "set(zv_target [==[${target}]==])
set(zv_program [==[$<TARGET_FILE:${target}>]==])
set(zv_list [==[${list_file}]==])
set(zv_label [==[${label}]==])
set(zv_rules [==[${rules_file}]==])
set(zv_workdir [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(zv_split ${ZV_TEST_PROCESS_PER_TEST})
set(zv_per_process ${ZV_TEST_SUITES_PER_PROCESS})
include([==[${PROJECT_SOURCE_DIR}/cmake/ZorvaneTestGroupsAdd.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# Run with cmake -P: writes a labels file as the test folders do and groups a program's tests
# the way CTest does (by suite, by several suites in a process, with a test taken out to run
# alone, and one per test), with every bad-syntax warning made an error, then checks which CTest
# tests were made, what each runs, which labels it got and which further properties (a rule
# naming a suite gives them to whichever CTest test runs that suite, and to no other).
cmake_minimum_required(VERSION 3.25)
cmake_policy(SET CMP0010 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/ZorvaneTestLabels.cmake)

# CTest's commands, recorded instead (a script may define commands of these names).
set(made "")
function(add_test name program filter)
  set(made "${made}${name} ${filter}" PARENT_SCOPE)
endfunction()
function(set_tests_properties test property name value)
  string(REPLACE ";" "," value "${value}")
  if(name STREQUAL "LABELS")
    set(made "${made} ${value}|" PARENT_SCOPE)
  else()
    list(JOIN ARGN " " rest)
    string(STRIP "${name}=${value} ${rest}" text)
    set(made "${made} ${text}|" PARENT_SCOPE)
  endif()
endfunction()

set(zv_target sample)
set(zv_program sample_tests)
set(zv_label library)
set(zv_workdir ${CMAKE_CURRENT_BINARY_DIR})
set(zv_rules ${CMAKE_CURRENT_BINARY_DIR}/zv_sample_labels.cmake)
set(zv_list ${CMAKE_CURRENT_BINARY_DIR}/zv_sample_tests.txt)
file(WRITE ${zv_rules} "")
zv_write_test_labels_file(${zv_rules} "^(QueueTest|Scan)\\.|(^|/)Engine" library threads)
zv_write_test_labels_file(${zv_rules} "^Mixed\\.Threaded$" library threads)
zv_write_test_alone_rule(${zv_rules} "^Hooks\\.Bound$")
zv_write_test_properties_rule(${zv_rules} "(^|:)Scan([.:]|$)" COST 90 TIMEOUT 600)
zv_write_test_properties_rule(${zv_rules} "^Hooks\\.Bound$" COST 5)
file(WRITE ${zv_list} "QueueTest.One\nQueueTestX.Two\nScan.Three\nScanX.Four\nPlayer/Engine.Five\n"
                      "NoEngine.Six\nMixed.Plain\nMixed.Threaded\nMixed.AlsoPlain\n"
                      "Hooks.Unbound\nHooks.Bound\nHooks.Missing\n")
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/ZorvaneTestGroupsAdd.cmake)
set(grouped "${made}")

# Whole suites of the same labels share a process, two at a time here; a suite split by labels
# or with a test taken out keeps its own tests.
set(made "")
set(zv_target sample_shared)
set(zv_per_process 2)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/ZorvaneTestGroupsAdd.cmake)
set(shared "${made}")
set(zv_per_process 1)

# With a process per test, every test is a CTest test of its own name.
set(made "")
set(zv_target sample_split)
set(zv_split ON)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/ZorvaneTestGroupsAdd.cmake)
set(split "${made}")
file(REMOVE ${zv_rules} ${zv_list})

set(expected "QueueTest --gtest_filter=QueueTest.* library,threads|"
             "QueueTestX --gtest_filter=QueueTestX.* library|"
             "Scan --gtest_filter=Scan.* library,threads| COST=90 TIMEOUT 600|"
             "ScanX --gtest_filter=ScanX.* library|"
             "Player/Engine --gtest_filter=Player/Engine.* library,threads|"
             "NoEngine --gtest_filter=NoEngine.* library|"
             "Mixed.library --gtest_filter=Mixed.Plain:Mixed.AlsoPlain library|"
             "Mixed.library+threads --gtest_filter=Mixed.Threaded library,threads|"
             "Hooks --gtest_filter=Hooks.Unbound:Hooks.Missing library|"
             "Hooks.Bound --gtest_filter=Hooks.Bound library| COST=5|")
string(JOIN "" expected ${expected})
if(NOT grouped STREQUAL expected)
  message(FATAL_ERROR "made: ${grouped}\nexpected: ${expected}")
endif()

set(expected "QueueTest:Scan --gtest_filter=QueueTest.*:Scan.* library,threads| COST=90 TIMEOUT 600|"
             "QueueTestX:ScanX --gtest_filter=QueueTestX.*:ScanX.* library|"
             "Mixed.library --gtest_filter=Mixed.Plain:Mixed.AlsoPlain library|"
             "Mixed.library+threads --gtest_filter=Mixed.Threaded library,threads|"
             "Hooks --gtest_filter=Hooks.Unbound:Hooks.Missing library|"
             "Hooks.Bound --gtest_filter=Hooks.Bound library| COST=5|"
             "Player/Engine --gtest_filter=Player/Engine.* library,threads|"
             "NoEngine --gtest_filter=NoEngine.* library|")
string(JOIN "" expected ${expected})
if(NOT shared STREQUAL expected)
  message(FATAL_ERROR "made: ${shared}\nexpected: ${expected}")
endif()

set(expected "QueueTest.One --gtest_filter=QueueTest.One library,threads|"
             "QueueTestX.Two --gtest_filter=QueueTestX.Two library|"
             "Scan.Three --gtest_filter=Scan.Three library,threads| COST=90 TIMEOUT 600|"
             "ScanX.Four --gtest_filter=ScanX.Four library|"
             "Player/Engine.Five --gtest_filter=Player/Engine.Five library,threads|"
             "NoEngine.Six --gtest_filter=NoEngine.Six library|"
             "Mixed.Plain --gtest_filter=Mixed.Plain library|"
             "Mixed.Threaded --gtest_filter=Mixed.Threaded library,threads|"
             "Mixed.AlsoPlain --gtest_filter=Mixed.AlsoPlain library|"
             "Hooks.Unbound --gtest_filter=Hooks.Unbound library|"
             "Hooks.Bound --gtest_filter=Hooks.Bound library| COST=5|"
             "Hooks.Missing --gtest_filter=Hooks.Missing library|")
string(JOIN "" expected ${expected})
if(NOT split STREQUAL expected)
  message(FATAL_ERROR "made: ${split}\nexpected: ${expected}")
endif()

# Run with cmake -P: writes a labels file as the test folders do and includes it the way CTest
# does, with every bad-syntax warning made an error, then checks which tests got which labels.
cmake_minimum_required(VERSION 3.25)
cmake_policy(SET CMP0010 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/ZorvaneTestLabels.cmake)

# CTest's command, recorded instead (a script may define a command of that name).
set(labelled "")
function(set_tests_properties test property name value)
  set(labelled "${labelled}${test}=${value}|" PARENT_SCOPE)
endfunction()

set(file ${CMAKE_CURRENT_BINARY_DIR}/zv_sample_labels.cmake)
zv_write_test_labels_file(${file} sample "^(QueueTest|Scan)\\.|(^|/)Engine" library threads)
set(sample_TESTS "QueueTest.One;QueueTestX.Two;Scan.Three;ScanX.Four;Player/Engine.Five;NoEngine.Six")
include(${file})
file(REMOVE ${file})

set(expected "QueueTest.One=library;threads|Scan.Three=library;threads|Player/Engine.Five=library;threads|")
if(NOT labelled STREQUAL expected)
  message(FATAL_ERROR "labelled: ${labelled}\nexpected: ${expected}")
endif()

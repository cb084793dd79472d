# zv_write_test_labels_file(<file> <regex> <labels...>): adds a rule to the labels file of a test
# program (tests/CMakeLists.txt starts it empty): every test whose name ("Suite.Test") matches
# <regex> carries <labels> instead of the folder's label; of several matching rules the last wins.
# CTest reads the file when it groups the program's tests (cmake/ZorvaneTestGroupsAdd.cmake).
# The regex goes in as a bracket argument, so its backslashes reach the match as written
# (a quoted "\." would be an invalid escape sequence to CMake).
function(zv_write_test_labels_file file regex)
  list(JOIN ARGN "," labels)
  file(APPEND ${file} "list(APPEND zv_label_regexes [==[${regex}]==])
list(APPEND zv_label_sets \"${labels}\")
")
endfunction()

# zv_write_test_alone_rule(<file> <regex>): adds a rule to the labels file of a test program: every
# test whose name matches <regex> runs in a process of its own (a test that needs what only a
# fresh process has, e.g. a library not yet bound), as a CTest test named "Suite.Test".
function(zv_write_test_alone_rule file regex)
  file(APPEND ${file} "list(APPEND zv_alone_regexes [==[${regex}]==])
")
endfunction()

# zv_write_test_properties_rule(<file> <regex> <property> <value>...): adds a rule to the labels
# file of a test program: every CTest test of it whose name matches <regex> gets the properties.
# The names hold the suites' names ("SuiteA:SuiteB", "Suite.label", "Suite.Test"), so a rule
# can name a suite, and it still holds when a new suite joins its group.
function(zv_write_test_properties_rule file regex)
  file(APPEND ${file} "list(LENGTH zv_property_regexes zv_rule)
set(zv_properties_\${zv_rule} ${ARGN})
list(APPEND zv_property_regexes [==[${regex}]==])
")
endfunction()

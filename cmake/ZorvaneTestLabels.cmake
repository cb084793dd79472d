# zv_write_test_labels_file(<file> <target> <regex> <labels...>): writes the file CTest includes
# after discovering the tests of <target>: every test whose name matches <regex> gets <labels>.
# The regex goes in as a bracket argument, so its backslashes reach the match as written
# (a quoted "\." would be an invalid escape sequence to CMake).
function(zv_write_test_labels_file file target regex)
  list(JOIN ARGN ";" labels)
  file(WRITE ${file} "foreach(test IN LISTS ${target}_TESTS)
  if(test MATCHES [==[${regex}]==])
    set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${labels}\")
  endif()
endforeach()
")
endfunction()

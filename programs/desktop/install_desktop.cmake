# Run by "cmake --install": writes the desktop entries with the absolute path of the installed
# commands (the prefix is known only now; a menu does not search PATH for a prefix such as
# ~/opt/zorvane). ZV_DESKTOP_SOURCE names the folder of the templates.
if(CMAKE_INSTALL_PREFIX MATCHES "[\r\n]")
  message(FATAL_ERROR "a desktop entry cannot name a prefix with a line break: ${CMAKE_INSTALL_PREFIX}")
endif()
# Exec's quoting: \ " ` $ escaped inside the quotes, % doubled, then every backslash doubled
# once more by the value's own escaping.
set(ZV_EXEC_BIN "${CMAKE_INSTALL_PREFIX}/bin")
string(REPLACE "\\" "\\\\" ZV_EXEC_BIN "${ZV_EXEC_BIN}")
string(REPLACE "\"" "\\\"" ZV_EXEC_BIN "${ZV_EXEC_BIN}")
string(REPLACE "`" "\\`" ZV_EXEC_BIN "${ZV_EXEC_BIN}")
string(REPLACE "$" "\\$" ZV_EXEC_BIN "${ZV_EXEC_BIN}")
string(REPLACE "%" "%%" ZV_EXEC_BIN "${ZV_EXEC_BIN}")
string(REPLACE "\\" "\\\\" ZV_EXEC_BIN "${ZV_EXEC_BIN}")
set(applications "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications")
foreach(entry zorvane zorvane-studio zorvane-miniplayer)
  message(STATUS "Installing: ${applications}/${entry}.desktop")
  configure_file("${ZV_DESKTOP_SOURCE}/${entry}.desktop.in" "${applications}/${entry}.desktop" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${applications}/${entry}.desktop")
endforeach()

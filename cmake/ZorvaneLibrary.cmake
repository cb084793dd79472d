# zv_add_library(<target> [RECURSE] [FOLDERS <sub-folders...>] [EXCLUDE <units...>] LIBS
# <libraries...>): a static library of every .cpp in the calling folder (and its sub-folders with
# RECURSE, or the named sub-folders only, where another sub-folder is a library of its own),
# without the <units> (named relative to the folder; they form a library of their own), linking
# <libraries> publicly.
# A folder whose units have not been written yet adds nothing.
# zv_library_code(<target>): the rules of the system's own code (not tests): a C string never
# silently becomes a QString or the reverse, so every text says how it is encoded.
function(zv_library_code target)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()

# zv_glob_sources(<var> <recurse> <sub-folders>): the .cpp files of the calling folder, with
# every sub-folder when <recurse> is true, else with the listed sub-folders.
function(zv_glob_sources var recurse folders)
  if(recurse)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(folder ${folders})
      file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
      list(APPEND sources ${more})
    endforeach()
  endif()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

function(zv_add_library target)
  cmake_parse_arguments(ARG "RECURSE" "" "FOLDERS;EXCLUDE;LIBS" ${ARGN})
  zv_glob_sources(sources ${ARG_RECURSE} "${ARG_FOLDERS}")
  foreach(unit ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${unit})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${target} STATIC ${sources})
  zv_library_code(${target})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

# zv_add_library(<target> [RECURSE] LIBS <libraries...>): a static library of every .cpp in
# the calling folder (and its sub-folders with RECURSE), linking <libraries> publicly.
# A folder whose units have not been written yet adds nothing.
function(zv_add_library target)
  cmake_parse_arguments(ARG "RECURSE" "" "LIBS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

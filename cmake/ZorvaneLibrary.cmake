# zv_add_library(<target> [RECURSE] LIBS <libraries...>): a static library of every .cpp in
# the calling folder (and its sub-folders with RECURSE), linking <libraries> publicly.
# A folder whose units have not been written yet adds nothing.
# zv_library_code(<target>): the rules of the system's own code (not tests): a C string never
# silently becomes a QString or the reverse, so every text says how it is encoded.
function(zv_library_code target)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()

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
  zv_library_code(${target})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

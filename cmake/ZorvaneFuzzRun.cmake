# zv_fuzz_run(<out var> <program> <seconds> <corpus folder> [<seed folders>...]): the command
# line that runs a fuzz target for <seconds>. libFuzzer (clang) writes every new input it finds
# into its first corpus folder: <corpus folder>, in the build tree, comes first, so the seed
# folders (the checkout's, the shared corpus) are only read. The random-input driver (other
# compilers) writes nothing and is given the seeds alone.
function(zv_fuzz_run out program seconds corpus)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(run ${program} -max_total_time=${seconds} ${corpus} ${ARGN})
  else()
    set(run ${program} --seconds=${seconds} ${ARGN})
  endif()
  set(${out} ${run} PARENT_SCOPE)
endfunction()

zv_add_fuzzer(wide_paths LIBS zv_foundation SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/seeds/wide_paths)

zv_add_fuzzer(cover_pages LIBS zv_covers SEEDS ${PROJECT_SOURCE_DIR}/tests/covers/pages)

zv_add_fuzzer(tag_m4a LIBS zv_tags SEEDS ${PROJECT_SOURCE_DIR}/../shared/corpus/mutagen)

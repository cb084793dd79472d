zv_add_fuzzer(id3v2 LIBS zv_tags SEEDS ${PROJECT_SOURCE_DIR}/../shared/corpus/mutagen)

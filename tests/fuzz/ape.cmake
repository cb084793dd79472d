zv_add_fuzzer(ape LIBS zv_tags SEEDS ${PROJECT_SOURCE_DIR}/../shared/corpus/mutagen)

zv_add_fuzzer(mpeg LIBS zv_tags SEEDS ${PROJECT_SOURCE_DIR}/../shared/corpus/mutagen)

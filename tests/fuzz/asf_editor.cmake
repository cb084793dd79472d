zv_add_fuzzer(asf_editor LIBS zv_platform_wmf SEEDS ${PROJECT_SOURCE_DIR}/../shared/corpus/mutagen)

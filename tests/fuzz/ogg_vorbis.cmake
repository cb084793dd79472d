zv_add_fuzzer(ogg_vorbis LIBS zv_tags SEEDS ${PROJECT_SOURCE_DIR}/../shared/corpus/mutagen)

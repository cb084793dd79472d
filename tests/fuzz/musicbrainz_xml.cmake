zv_add_fuzzer(musicbrainz_xml LIBS zv_online
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/seeds/musicbrainz_xml)

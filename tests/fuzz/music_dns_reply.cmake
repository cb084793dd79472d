zv_add_fuzzer(music_dns_reply LIBS zv_online
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/seeds/music_dns_reply)

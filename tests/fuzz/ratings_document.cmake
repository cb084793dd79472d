zv_add_fuzzer(ratings_document LIBS zv_ratings_server
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/seeds/ratings_document)

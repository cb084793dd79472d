zv_add_fuzzer(artist_record LIBS zv_online)

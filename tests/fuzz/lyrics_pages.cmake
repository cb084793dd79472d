zv_add_fuzzer(lyrics_pages LIBS zv_online)

zv_add_fuzzer(similar_list LIBS zv_online)

zv_add_fuzzer(file_name LIBS zv_tags)

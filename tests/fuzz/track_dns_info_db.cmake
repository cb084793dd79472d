zv_add_fuzzer(track_dns_info_db LIBS zv_tags)

zv_add_fuzzer(music_db LIBS zv_library SEED_TESTS library_scan_tests "AlbumDiskCacheTest.*")

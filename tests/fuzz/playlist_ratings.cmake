zv_add_fuzzer(playlist_ratings LIBS zv_library SEED_TESTS library_files_tests "PlaylistTest.*:PlaylistBaseFolder*:RatingsImportTest.*")

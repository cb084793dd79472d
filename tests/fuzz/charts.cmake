zv_add_fuzzer(charts LIBS zv_library SEED_TESTS library_files_tests "ChartTest.*:ChartDiscount*")

zv_add_fuzzer(picture_stream LIBS zv_drawing SEED_TESTS drawing_tests "BitmapLoading.*:BitmapBoxFit*:BitmapLoadCases*")

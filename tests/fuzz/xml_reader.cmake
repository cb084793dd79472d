zv_add_fuzzer(xml_reader LIBS zv_foundation)

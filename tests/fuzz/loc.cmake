kickvale_add_fuzzer(loc_fuzz loc_fuzz.cpp)  # the texts: language files, quoted keys, line wrapping

kickvale_fuzz_target(loc_fuzz loc_fuzz.cpp)  # the texts: language files, quoted keys, line wrapping

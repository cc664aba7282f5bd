# The fault test: kickvale-server killed with SIGKILL and restarted while
# clients report matches; every answered report must be in the pool. It
# needs the program and the store, so it is there once both are.
if(TARGET kickvale-server AND TARGET kickvale_server_store)
  find_package(Boost 1.74 REQUIRED)
  find_package(OpenSSL REQUIRED)
  add_executable(crash_tests ${CMAKE_CURRENT_LIST_DIR}/crash_test.cpp)
  target_link_libraries(crash_tests PRIVATE
    kickvale_server_store kickvale_server_http Boost::headers OpenSSL::SSL
    nlohmann_json::nlohmann_json GTest::gtest_main)
  target_compile_definitions(crash_tests PRIVATE
    KICKVALE_SERVER_BINARY="$<TARGET_FILE:kickvale-server>"
    KICKVALE_CRASH_RECORD="${CMAKE_CURRENT_LIST_DIR}/crash_record.txt")
  add_dependencies(crash_tests kickvale-server)
  gtest_discover_tests(crash_tests DISCOVERY_MODE PRE_TEST)
endif()

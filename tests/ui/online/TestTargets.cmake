# The profile box fetches through the service tests' loopback server.
target_sources(tests_ui_online PRIVATE "${CMAKE_SOURCE_DIR}/tests/service/net/LoopbackServer.cpp")
# The search views keep their screenshots beside the test build.
target_compile_definitions(tests_ui_online PRIVATE QUORLANE_TEST_ARTIFACTS="${CMAKE_BINARY_DIR}/artifacts")

# The profile box and the update window fetch through the service tests' loopback server; the
# update window's screenshots are kept beside the test build as artifacts.
target_sources(tests_ui_online PRIVATE "${CMAKE_SOURCE_DIR}/tests/service/net/LoopbackServer.cpp")
target_compile_definitions(tests_ui_online PRIVATE
    QUORLANE_TEST_ARTIFACTS="${CMAKE_BINARY_DIR}/artifacts")

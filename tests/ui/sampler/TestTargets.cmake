# The waveform view's tests keep their screenshots beside the test build, and fetch dropped web
# addresses from the service tests' loopback server.
target_sources(tests_ui_sampler PRIVATE "${CMAKE_SOURCE_DIR}/tests/service/net/LoopbackServer.cpp")
target_compile_definitions(tests_ui_sampler PRIVATE QUORLANE_TEST_ARTIFACTS="${CMAKE_BINARY_DIR}/artifacts")

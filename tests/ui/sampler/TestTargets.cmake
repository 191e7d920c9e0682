# The waveform view's tests fetch dropped web addresses from the service tests' loopback server.
target_sources(tests_ui_sampler PRIVATE "${CMAKE_SOURCE_DIR}/tests/service/net/LoopbackServer.cpp")

# The sample player's asset tests talk to the loopback service of the service client's tests.
target_sources(tests_sampler PRIVATE "${CMAKE_SOURCE_DIR}/tests/online/service/net/LoopbackServer.cpp")

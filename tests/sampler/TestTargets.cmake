# The preview player's web sources are served by the service client's loopback test server.
target_sources(tests_sampler PRIVATE "${CMAKE_SOURCE_DIR}/tests/online/service/net/LoopbackServer.cpp")

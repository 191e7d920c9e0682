# The preview player's web sources and the sample player's asset requests are served by the
# service client's loopback test server.
target_sources(tests_sampler PRIVATE "${CMAKE_SOURCE_DIR}/tests/service/net/LoopbackServer.cpp")

# The impulse tester's store tests talk to the loopback service of the service client's tests.
target_sources(tests_effects_impulse_tester PRIVATE "${CMAKE_SOURCE_DIR}/tests/service/net/LoopbackServer.cpp")

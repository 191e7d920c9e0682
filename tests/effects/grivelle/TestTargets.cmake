# The Grivelle's asset tests talk to the loopback service of the service client's tests.
target_sources(tests_effects_grivelle PRIVATE "${CMAKE_SOURCE_DIR}/tests/service/net/LoopbackServer.cpp")

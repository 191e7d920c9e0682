# The store tests talk to the loopback service of the service client's tests.
target_sources(tests_plugin_presets_store PRIVATE "${CMAKE_SOURCE_DIR}/tests/service/net/LoopbackServer.cpp")

# The picture box and the details pane fetch through the service tests' loopback server.
target_sources(tests_app_presets PRIVATE "${CMAKE_SOURCE_DIR}/tests/online/service/net/LoopbackServer.cpp")

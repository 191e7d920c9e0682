# The notification screen is driven by a real download from the service tests' loopback server.
target_sources(tests_app_windows PRIVATE "${CMAKE_SOURCE_DIR}/tests/online/service/net/LoopbackServer.cpp")

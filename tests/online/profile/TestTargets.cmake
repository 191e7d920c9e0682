# The profile box fetches through the service tests' loopback server.
target_sources(tests_online_profile PRIVATE "${CMAKE_SOURCE_DIR}/tests/online/service/net/LoopbackServer.cpp")

# The library's tests watch its pack request through the service tests' loopback server.
target_sources(tests_online_library PRIVATE "${CMAKE_CURRENT_LIST_DIR}/../service/net/LoopbackServer.cpp")

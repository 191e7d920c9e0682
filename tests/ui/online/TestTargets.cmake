# The profile box, the update window and the search views fetch through the service tests'
# loopback server.
target_sources(tests_ui_online PRIVATE "${CMAKE_SOURCE_DIR}/tests/service/net/LoopbackServer.cpp")

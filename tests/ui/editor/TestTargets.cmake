# The editor's start-up announcement is counted at the service tests' loopback server.
target_sources(tests_ui_editor PRIVATE "${CMAKE_SOURCE_DIR}/tests/service/net/LoopbackServer.cpp")

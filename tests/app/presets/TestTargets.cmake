# The save panel's tests upload to the loopback server that the service client's tests use.
target_sources(tests_app_presets PRIVATE "${CMAKE_CURRENT_LIST_DIR}/../../online/service/net/LoopbackServer.cpp")

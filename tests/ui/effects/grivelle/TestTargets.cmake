# The Grivelle panel asks the service tests' loopback server about its pictures.
target_sources(tests_ui_effects_grivelle PRIVATE "${CMAKE_SOURCE_DIR}/tests/service/net/LoopbackServer.cpp")

# The picture box, the details pane and the save panel talk to the service tests' loopback server.
target_sources(tests_ui_presets PRIVATE "${CMAKE_SOURCE_DIR}/tests/service/net/LoopbackServer.cpp")

# The selector's slot test hosts the VST3 test gain plug-in (built by the hosting tests' targets).
add_dependencies(tests_ui_presets QuorlaneTestGain_VST3)

# The save panel's tests upload to the loopback server that the service client's tests use.
target_sources(tests_app_presets PRIVATE "${CMAKE_CURRENT_LIST_DIR}/../../online/service/net/LoopbackServer.cpp")

# The selector's slot test hosts the VST3 test gain plug-in (built by the hosting tests' targets).
add_dependencies(tests_app_presets QuorlaneTestGain_VST3)

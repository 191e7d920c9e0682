# The picture box, the details pane and the save panel talk to the service tests' loopback server.
target_sources(tests_ui_presets PRIVATE "${CMAKE_SOURCE_DIR}/tests/service/net/LoopbackServer.cpp")

# The selector's slot test hosts the VST3 test gain plug-in (built by the hosting tests' targets).
add_dependencies(tests_ui_presets QuorlaneTestGain_VST3)

# The save panel's keyboard test follows the display's focus and runs while nothing else does
# (SerialTests.cmake).
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_LIST_DIR}/SerialTests.cmake")
quorlane_shuffled_runs_alone(tests_ui_presets)

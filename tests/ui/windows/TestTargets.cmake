# The notification screen is driven by a real download from the service tests' loopback server.
target_sources(tests_ui_windows PRIVATE "${CMAKE_SOURCE_DIR}/tests/service/net/LoopbackServer.cpp")

# The colour panel's tests, and the tests of other folders that type into or choose from
# windows, follow the window system's keyboard focus; the settings window's tests drag with the
# live pointer; both are shared by every program on the test display. The scan window's tests
# start a scan, whose always-on-top progress window walks every top-level window of the
# display. These run while nothing else does.
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_LIST_DIR}/SerialTests.cmake")
quorlane_shuffled_runs_alone(tests_ui_windows tests_ui_editor tests_ui_widgets tests_ui_effects)

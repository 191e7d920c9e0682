# The online views' lifetimes are tried against the service tests' loopback server; the rack's
# host the VST3 test plug-ins (built by the hosting tests' targets).
target_sources(tests_ui_lifetimes PRIVATE "${CMAKE_SOURCE_DIR}/tests/service/net/LoopbackServer.cpp")
add_dependencies(tests_ui_lifetimes QuorlaneTestGain_VST3 QuorlaneTestTwelve_VST3 QuorlaneTestBroken_VST3)

# The tests put windows on the desktop that take the keyboard focus: they run while nothing
# else does (SerialTests.cmake).
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_LIST_DIR}/SerialTests.cmake")
quorlane_shuffled_runs_alone(tests_ui_lifetimes)

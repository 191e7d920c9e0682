# The online views' lifetimes are tried against the service tests' loopback server. The rack's
# host only internal effects, so that the program needs no VST3 bundles and runs under the
# sanitizers too; the hosted plug-in's window is tried in hosted/.
target_sources(tests_ui_lifetimes PRIVATE "${CMAKE_SOURCE_DIR}/tests/service/net/LoopbackServer.cpp")

# The tests put windows on the desktop that take the keyboard focus: they run while nothing
# else does (SerialTests.cmake).
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_LIST_DIR}/SerialTests.cmake")
quorlane_shuffled_runs_alone(tests_ui_lifetimes)

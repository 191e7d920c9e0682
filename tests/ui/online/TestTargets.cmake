# The profile box, the update window and the search views fetch through the service tests'
# loopback server.
target_sources(tests_ui_online PRIVATE "${CMAKE_SOURCE_DIR}/tests/service/net/LoopbackServer.cpp")

# The real drag and the window tests run while nothing else does (SerialTests.cmake).
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_LIST_DIR}/SerialTests.cmake")
quorlane_shuffled_runs_alone(tests_ui_online)

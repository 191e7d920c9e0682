# The library's tests watch its pack request through the service tests' loopback server.
target_sources(tests_library PRIVATE "${CMAKE_CURRENT_LIST_DIR}/../service/net/LoopbackServer.cpp")

# A scan shows its progress window always on top; the framework then walks every top-level
# window of the shared test display, and one that another test program closes meanwhile ends
# the walk with an X error. The scans run while nothing else does.
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_LIST_DIR}/SerialTests.cmake")
quorlane_shuffled_runs_alone(tests_library)

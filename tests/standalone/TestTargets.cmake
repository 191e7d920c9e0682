# The program test starts the built standalone program; a screenshot of it is kept beside the
# test build as an artifact.
add_dependencies(tests_standalone QuorlaneStandalone)
target_sources(tests_standalone PRIVATE "${CMAKE_SOURCE_DIR}/tests/service/net/LoopbackServer.cpp")
target_compile_definitions(tests_standalone PRIVATE
    QUORLANE_STANDALONE_PROGRAM="$<TARGET_FILE:QuorlaneStandalone>"
    QUORLANE_TEST_ARTIFACTS="${CMAKE_BINARY_DIR}/artifacts")

# The tests that read the display or follow its focus run while nothing else does (SerialTests.cmake).
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_LIST_DIR}/SerialTests.cmake")
quorlane_shuffled_runs_alone(tests_standalone)

# The program test starts the built standalone program; a screenshot of it is kept beside the
# test build as an artifact.
add_dependencies(tests_app_standalone QuorlaneStandalone)
target_sources(tests_app_standalone PRIVATE "${CMAKE_SOURCE_DIR}/tests/online/service/net/LoopbackServer.cpp")
target_compile_definitions(tests_app_standalone PRIVATE
    QUORLANE_STANDALONE_PROGRAM="$<TARGET_FILE:QuorlaneStandalone>"
    QUORLANE_TEST_ARTIFACTS="${CMAKE_BINARY_DIR}/artifacts")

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

# The started program runs with the network guard of the test programs preloaded: what it tries
# beyond the loopback interface is refused and written down for the test to read.
add_library(quorlane_loopback_guard SHARED
    "${CMAKE_SOURCE_DIR}/tests/support/LoopbackOnlyNetwork.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/guard/NetworkRefusalsLogged.cpp")
target_include_directories(quorlane_loopback_guard PRIVATE "${CMAKE_SOURCE_DIR}/tests")
target_link_libraries(quorlane_loopback_guard PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(tests_standalone quorlane_loopback_guard)
target_compile_definitions(tests_standalone PRIVATE QUORLANE_LOOPBACK_GUARD="$<TARGET_FILE:quorlane_loopback_guard>")

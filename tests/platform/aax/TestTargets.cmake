# The adapter tests drive the test processor in-process.
target_link_libraries(tests_platform_aax PRIVATE quorlane_test_gain_processor)

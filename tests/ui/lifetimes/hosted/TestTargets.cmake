# The test hosts the VST3 test plug-ins (built by the hosting tests' targets); its window takes
# the keyboard focus, so the program runs while nothing else does.
add_dependencies(tests_ui_lifetimes_hosted QuorlaneTestGain_VST3 QuorlaneTestTwelve_VST3 QuorlaneTestBroken_VST3)
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_LIST_DIR}/SerialTests.cmake")
quorlane_shuffled_runs_alone(tests_ui_lifetimes_hosted)

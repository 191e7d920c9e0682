# The rack's tests host the VST3 test plug-ins (built by the hosting tests' targets).
add_dependencies(tests_ui_host QuorlaneTestGain_VST3 QuorlaneTestTwelve_VST3 QuorlaneTestBroken_VST3)

# The tests that follow the keyboard focus are marked serial once the test list is known.
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_LIST_DIR}/SerialTests.cmake")
quorlane_shuffled_runs_alone(tests_ui_host)

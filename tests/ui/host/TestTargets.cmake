# The rack's tests host the VST3 test plug-ins (built by the hosting tests' targets).
add_dependencies(tests_ui_host QuorlaneTestGain_VST3 QuorlaneTestTwelve_VST3 QuorlaneTestBroken_VST3)

# The tests that follow the keyboard focus are marked serial once the test list is known.
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_LIST_DIR}/SerialTests.cmake")
quorlane_shuffled_runs_alone(tests_ui_host)
# The two tests that open a selector's menu on the display fail in about two shuffled runs of
# three once certain others ran first in the same process (the menu never opens); they keep
# their own serial runs, each in a fresh process, until that left-over state is found.
set_tests_properties("shuffled:tests_ui_host" PROPERTIES ENVIRONMENT "GTEST_FILTER=-OpenPluginMenus.*")

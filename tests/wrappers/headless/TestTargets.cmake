# The plug-in and the program on a machine without a display: every test of this program runs
# with DISPLAY taken out of its environment (HeadlessTests.cmake), also under the test display of
# tools/with-display.sh. It hosts the shipped VST3 bundle and starts the built standalone program.

get_target_property(quorlane_headless_vst3_bundle QuorlaneVST3_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
target_compile_definitions(tests_wrappers_headless PRIVATE
    QUORLANE_VST3_BUNDLE="${quorlane_headless_vst3_bundle}"
    QUORLANE_STANDALONE_PROGRAM="$<TARGET_FILE:QuorlaneStandalone>")
add_dependencies(tests_wrappers_headless QuorlaneVST3_VST3 QuorlaneStandalone)

set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_LIST_DIR}/HeadlessTests.cmake")
set_tests_properties("shuffled:tests_wrappers_headless" PROPERTIES ENVIRONMENT_MODIFICATION "DISPLAY=unset:")

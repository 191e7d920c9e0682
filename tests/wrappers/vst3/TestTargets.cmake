# The VST3 tests load a bundle built from the test plug-in through the framework's host; the
# raw-interface tests (raw/) load the same module.

quorlane_add_vst3_plugin(quorlane_test_vst3 PROCESSOR quorlane_test_plugin)

get_target_property(quorlane_test_vst3_bundle quorlane_test_vst3_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
target_sources(tests_wrappers_vst3 PRIVATE "${CMAKE_SOURCE_DIR}/wrappers/vst3/Vst3StateGuard.cpp")
target_link_libraries(tests_wrappers_vst3 PRIVATE quorlane_test_gain_processor)
target_compile_definitions(tests_wrappers_vst3 PRIVATE QUORLANE_TEST_VST3_BUNDLE="${quorlane_test_vst3_bundle}")
add_dependencies(tests_wrappers_vst3 quorlane_test_vst3_VST3)

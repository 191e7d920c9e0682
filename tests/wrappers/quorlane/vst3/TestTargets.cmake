# The shipped VST3 bundle, loaded through the framework's host.

get_target_property(quorlane_vst3_bundle QuorlaneVST3_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
target_compile_definitions(tests_wrappers_quorlane_vst3 PRIVATE QUORLANE_VST3_BUNDLE="${quorlane_vst3_bundle}")
add_dependencies(tests_wrappers_quorlane_vst3 QuorlaneVST3_VST3)

# The shipped VST3 bundle, loaded through the framework's host.

get_target_property(quorlane_vst3_bundle QuorlaneVST3_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
target_compile_definitions(tests_wrappers_quorlane_vst3 PRIVATE QUORLANE_VST3_BUNDLE="${quorlane_vst3_bundle}")
add_dependencies(tests_wrappers_quorlane_vst3 QuorlaneVST3_VST3)

include("${CMAKE_SOURCE_DIR}/tests/support/AllocationExport.cmake")
quorlane_export_allocation_functions(tests_wrappers_quorlane_vst3)

# The test plug-in's bundle goes through the same framework wrapper and shows what it costs alone.
target_compile_definitions(tests_wrappers_quorlane_vst3 PRIVATE
    QUORLANE_TEST_VST3_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:quorlane_test_vst3_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>")
add_dependencies(tests_wrappers_quorlane_vst3 quorlane_test_vst3_VST3)

# The raw-interface tests load the test plug-in's VST3 module themselves, with no framework host
# in the process holding on to its factory.
target_link_libraries(tests_wrappers_vst3_raw PRIVATE quorlane_test_gain_processor ${CMAKE_DL_LIBS})
target_compile_definitions(tests_wrappers_vst3_raw PRIVATE QUORLANE_TEST_VST3_MODULE="$<TARGET_FILE:quorlane_test_vst3_VST3>")
add_dependencies(tests_wrappers_vst3_raw quorlane_test_vst3_VST3)

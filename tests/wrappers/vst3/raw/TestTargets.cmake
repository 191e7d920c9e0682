# The raw-interface tests load a VST3 module themselves, with no framework host in the process
# holding on to its factory. This folder's program checks the test plug-in's module; the shipped
# module's program (tests/wrappers/quorlane/vst3/raw) builds the shared tests of this folder too.
target_link_libraries(tests_wrappers_vst3_raw PRIVATE quorlane_test_gain_processor ${CMAKE_DL_LIBS})
target_compile_definitions(tests_wrappers_vst3_raw PRIVATE
    QUORLANE_RAW_VST3_MODULE="$<TARGET_FILE:quorlane_test_vst3_VST3>" QUORLANE_RAW_VST3_SUITE=TestPlugin)
add_dependencies(tests_wrappers_vst3_raw quorlane_test_vst3_VST3)

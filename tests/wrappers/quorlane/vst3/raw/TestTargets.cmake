# The shipped VST3 module over its raw interfaces: the shared raw-interface tests of
# tests/wrappers/vst3/raw, run on this module, and its own shut-down test.
target_sources(tests_wrappers_quorlane_vst3_raw PRIVATE
    "${CMAKE_SOURCE_DIR}/tests/wrappers/vst3/raw/Vst3FactoryTest.cpp"
    "${CMAKE_SOURCE_DIR}/tests/wrappers/vst3/raw/Vst3ComponentTest.cpp")
target_link_libraries(tests_wrappers_quorlane_vst3_raw PRIVATE ${CMAKE_DL_LIBS})
target_compile_definitions(tests_wrappers_quorlane_vst3_raw PRIVATE
    QUORLANE_RAW_VST3_MODULE="$<TARGET_FILE:QuorlaneVST3_VST3>" QUORLANE_RAW_VST3_SUITE=Quorlane)
add_dependencies(tests_wrappers_quorlane_vst3_raw QuorlaneVST3_VST3)

# The AAX module tests load a module built from the test plug-in and play the host.

quorlane_add_aax_module(quorlane_test_aax PROCESSOR quorlane_test_plugin OUTPUT_NAME "QuorlaneTestPlugin")

target_link_libraries(tests_wrappers_aax PRIVATE quorlane_test_gain_processor ${CMAKE_DL_LIBS})
target_compile_definitions(tests_wrappers_aax PRIVATE QUORLANE_TEST_AAX_MODULE="$<TARGET_FILE:quorlane_test_aax>")
add_dependencies(tests_wrappers_aax quorlane_test_aax)

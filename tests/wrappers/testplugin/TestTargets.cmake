# The test plug-in: a small processor for the wrapper tests, and its processor entry for the
# plug-in modules built from it.

add_library(quorlane_test_gain_processor STATIC "${CMAKE_CURRENT_LIST_DIR}/TestGainProcessor.cpp")
target_link_libraries(quorlane_test_gain_processor PUBLIC quorlane_core)
target_include_directories(quorlane_test_gain_processor PUBLIC "${CMAKE_SOURCE_DIR}/tests")

add_library(quorlane_test_plugin STATIC "${CMAKE_CURRENT_LIST_DIR}/TestPluginFilter.cpp")
target_link_libraries(quorlane_test_plugin PUBLIC quorlane_test_gain_processor)

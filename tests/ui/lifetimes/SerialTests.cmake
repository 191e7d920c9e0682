# Read by CTest after the discovery of this folder's tests, which lists them in
# tests_ui_lifetimes_TESTS. Every test shows its view in a window that takes the keyboard focus,
# which another program's windows would disturb.
foreach(test IN LISTS tests_ui_lifetimes_TESTS)
    set_tests_properties("${test}" PROPERTIES RUN_SERIAL TRUE)
endforeach()

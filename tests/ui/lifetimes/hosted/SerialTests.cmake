# Read by CTest after the discovery of this folder's tests (tests_ui_lifetimes_hosted_TESTS): the
# plug-in window takes the keyboard focus, which another program's windows would disturb.
foreach(test IN LISTS tests_ui_lifetimes_hosted_TESTS)
    set_tests_properties("${test}" PROPERTIES RUN_SERIAL TRUE)
endforeach()

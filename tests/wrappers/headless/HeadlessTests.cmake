# Read by CTest after the discovery of this folder's tests, which lists them in
# tests_wrappers_headless_TESTS: none of them sees a display.
foreach(test IN LISTS tests_wrappers_headless_TESTS)
    set_tests_properties("${test}" PROPERTIES ENVIRONMENT_MODIFICATION "DISPLAY=unset:")
endforeach()

# Read by CTest after the discovery of this folder's tests, which lists them in tests_library_TESTS.
foreach(test IN LISTS tests_library_TESTS)
    if(test MATCHES "^AudioScanTest\\.")
        set_tests_properties("${test}" PROPERTIES RUN_SERIAL TRUE)
    endif()
endforeach()

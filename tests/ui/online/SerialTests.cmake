# Read by CTest after the discovery of this folder's tests, which lists them in tests_ui_online_TESTS.
foreach(test IN LISTS tests_ui_online_TESTS)
    if(test MATCHES "^ValueTreeTableTest\\.ARealDrag")
        set_tests_properties("${test}" PROPERTIES RUN_SERIAL TRUE)
    endif()
endforeach()

# Read by CTest after the discovery of the test programs. Tests that give a row the keyboard focus
# on the desktop, or open menus there, run while nothing else does.
foreach(test IN LISTS tests_ui_host_TESTS)
    if(test MATCHES "^(RowKeys|OpenPluginMenus)\\.")
        set_tests_properties("${test}" PROPERTIES RUN_SERIAL TRUE)
    endif()
endforeach()

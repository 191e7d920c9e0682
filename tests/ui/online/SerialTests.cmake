# Read by CTest after the discovery of this folder's tests, which lists them in tests_ui_online_TESTS.
# The real drag moves the display's one pointer; the window tests put a window on the desktop
# that takes the keyboard focus. Either would be disturbed by another program's windows.
foreach(test IN LISTS tests_ui_online_TESTS)
    if(test MATCHES "^ValueTreeTableTest\\.ARealDrag"
       OR test MATCHES "^AccountUITest\\.TheMenuOpens"
       OR test MATCHES "^PresetBrowserLayoutTest\\.ItOpensInASettingsWindow")
        set_tests_properties("${test}" PROPERTIES RUN_SERIAL TRUE)
    endif()
endforeach()

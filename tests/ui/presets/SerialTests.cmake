# Read by CTest after the discovery of this folder's tests, which lists them in tests_ui_presets_TESTS.
# The save panel's keyboard test clicks a field and reads the display's keyboard focus, which
# another program's windows could take meanwhile.
foreach(test IN LISTS tests_ui_presets_TESTS)
    if(test MATCHES "^SavePanel\\.AGreySaveSaysWhyAndEscInAFieldClosesThePanel")
        set_tests_properties("${test}" PROPERTIES RUN_SERIAL TRUE)
    endif()
endforeach()

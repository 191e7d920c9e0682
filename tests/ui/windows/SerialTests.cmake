# Read by CTest after the discovery of the test programs, which lists each program's tests in
# <program>_TESTS. Tests that follow the display's keyboard focus or drive windows with the live
# pointer run while nothing else does.
foreach(test IN LISTS tests_ui_windows_TESTS tests_ui_editor_TESTS tests_ui_widgets_TESTS tests_ui_effects_TESTS)
    if(test MATCHES "^(ColorShifterTest|SettingsWindowTest|ScanForAudioWindowTest|SliderInWindowTest)\\.|^MetronomeTest\\.(TempoField|TheTempoBeingTyped)|^MainLayout\\.ChangeColorsChosen|^BrickWallChartTest\\.TheSelectorStays")
        set_tests_properties("${test}" PROPERTIES RUN_SERIAL TRUE)
    endif()
endforeach()

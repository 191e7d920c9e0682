# Read by CTest after the discovery of this folder's tests, which lists them in tests_standalone_TESTS.
# The notice test reads the display's pixels, and the window tests choose from menus and drag in
# windows that follow the window system's focus: another program's windows would show in them.
foreach(test IN LISTS tests_standalone_TESTS)
    if(test MATCHES "^StandaloneWindow\\.(ANoticeThatCloses|ChangeColorsChosen)" OR test MATCHES "^(DeckInWindow|ProgramRestart)\\.")
        set_tests_properties("${test}" PROPERTIES RUN_SERIAL TRUE)
    endif()
endforeach()

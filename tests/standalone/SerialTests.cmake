# Read by CTest after the discovery of this folder's tests, which lists them in tests_standalone_TESTS.
# The notice test reads the display's pixels, the window tests choose from menus and drag in
# windows that follow the window system's focus, and the signal and second-start tests type into
# or watch the program's window through the system's pointer, keyboard and focus: another
# program's windows would take them.
foreach(test IN LISTS tests_standalone_TESTS)
    if(test MATCHES "^StandaloneWindow\\.(ANoticeThatCloses|ChangeColorsChosen|TheClickAfter|ASingleEsc|TheMainMenu)" OR test MATCHES "^(DeckInWindow|ProgramRestart)\\."
       OR test MATCHES "^StandaloneProgram\\.(ALogout|ASecondStartBringsBack)")
        set_tests_properties("${test}" PROPERTIES RUN_SERIAL TRUE)
    endif()
endforeach()

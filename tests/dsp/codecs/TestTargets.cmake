# The readers' tests read the committed audio corpus of tests/fuzz and the program's sources.
target_compile_definitions(tests_dsp_codecs PRIVATE QUORLANE_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")

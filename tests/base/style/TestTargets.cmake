# The screen-geometry test reads the program's sources: their folders are the layers' folders.
target_compile_definitions(tests_base_style PRIVATE QUORLANE_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")

# The picture-door test reads the program's sources: their folders are the layers' folders.
target_compile_definitions(tests_base_pictures PRIVATE QUORLANE_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")

# A test reads the program's sources to find every web connection they open.
target_compile_definitions(tests_service_net PRIVATE QUORLANE_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")

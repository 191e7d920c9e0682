# The layer check's test runs the repository's own script on trees it writes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
target_compile_definitions(tests_tools PRIVATE
    QUORLANE_LAYER_CHECK="${CMAKE_SOURCE_DIR}/tools/check-layers.py"
    QUORLANE_SOURCE_ROOT="${CMAKE_SOURCE_DIR}"
    QUORLANE_PYTHON="${Python3_EXECUTABLE}")

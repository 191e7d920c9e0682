# The child program that the crash-log test starts: it builds the shared data, which installs
# the crash handler, and then crashes.
add_executable(quorlane_crashing_child "${CMAKE_CURRENT_LIST_DIR}/crashchild/CrashingChild.cpp")
target_link_libraries(quorlane_crashing_child PRIVATE quorlane_core)

add_dependencies(tests_appdata quorlane_crashing_child)
target_compile_definitions(tests_appdata PRIVATE
    QUORLANE_CRASHING_CHILD="$<TARGET_FILE:quorlane_crashing_child>")

# A host's life of the shipped VST3 module: loaded with dlopen, an instance made and released
# during its requests, the module unloaded.
target_link_libraries(tests_wrappers_unload PRIVATE ${CMAKE_DL_LIBS})
target_compile_definitions(tests_wrappers_unload PRIVATE QUORLANE_UNLOAD_VST3_MODULE="$<TARGET_FILE:QuorlaneVST3_VST3>")
add_dependencies(tests_wrappers_unload QuorlaneVST3_VST3)

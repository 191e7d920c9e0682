# The shipped AAX module under the AAX test host; the module tests' helpers load it by this name.

target_link_libraries(tests_wrappers_quorlane_aax PRIVATE ${CMAKE_DL_LIBS})
target_compile_definitions(tests_wrappers_quorlane_aax PRIVATE QUORLANE_TEST_AAX_MODULE="$<TARGET_FILE:QuorlaneAAX>")
add_dependencies(tests_wrappers_quorlane_aax QuorlaneAAX)

include("${CMAKE_SOURCE_DIR}/tests/support/AllocationExport.cmake")
quorlane_export_allocation_functions(tests_wrappers_quorlane_aax)

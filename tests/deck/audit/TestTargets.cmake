# The real-time audit hosts the "Test Gain" VST3 in an effects chain: it needs the bundle, and it
# exports its counting functions so that the module's calls on the audio thread are counted too.
include("${CMAKE_SOURCE_DIR}/tests/support/AllocationExport.cmake")

add_dependencies(tests_deck_audit QuorlaneTestGain_VST3)
quorlane_export_allocation_functions(tests_deck_audit)

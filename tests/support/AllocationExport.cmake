# Programs that load plug-in modules export their counting allocation functions
# (AllocationCounter.cpp): the dynamic linker then binds a loaded module's operator new and
# delete to them, so the module's allocations on a counted thread are counted too.
include_guard(GLOBAL)

function(quorlane_export_allocation_functions target)
    target_link_options(${target} PRIVATE
        "LINKER:--dynamic-list=${CMAKE_SOURCE_DIR}/tests/support/ExportedAllocationFunctions.list")
endfunction()

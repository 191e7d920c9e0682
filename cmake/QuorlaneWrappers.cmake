# Plug-in deliverables built around a processor. A processor target is a static or object library
# that defines createPluginFilter() (and links what the processor needs); these functions wrap it
# into a loadable module.

include_guard(GLOBAL)

file(GLOB QUORLANE_AAX_ENTRY_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/wrappers/aax/*.cpp")

# quorlane_add_aax_module(<target> PROCESSOR <processor target> [OUTPUT_NAME <file name>])
#
# Builds an AAX module: a shared library exporting only the seven ACF entry points, with the
# processor, the core library and the framework linked in and hidden inside it.
function(quorlane_add_aax_module target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PROCESSOR;OUTPUT_NAME" "")

    if(NOT arg_PROCESSOR)
        message(FATAL_ERROR "quorlane_add_aax_module(${target}): PROCESSOR is required")
    endif()

    if(NOT arg_OUTPUT_NAME)
        set(arg_OUTPUT_NAME "${target}")
    endif()

    add_library(${target} SHARED ${QUORLANE_AAX_ENTRY_SOURCES})

    target_link_libraries(${target}
        PRIVATE
            ${arg_PROCESSOR}
            quorlane_core
            juce::juce_recommended_warning_flags)

    set_target_properties(${target} PROPERTIES
        PREFIX ""
        OUTPUT_NAME "${arg_OUTPUT_NAME}"
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN TRUE)

    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT APPLE)
        # The static libraries' symbols stay inside the module, so that a host carrying its own
        # copy of the framework never binds to this one; every reference must resolve here.
        target_link_options(${target} PRIVATE "LINKER:--exclude-libs,ALL" "LINKER:--no-undefined")
    endif()
endfunction()

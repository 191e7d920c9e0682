# Plug-in deliverables built around a processor. A processor target is a static or object library
# that defines createPluginFilter() (and links what the processor needs); these functions wrap it
# into a loadable module.

include_guard(GLOBAL)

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

    file(GLOB entry_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/wrappers/aax/*.cpp")
    add_library(${target} SHARED ${entry_sources})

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

# quorlane_add_vst3_plugin(<target> PROCESSOR <processor target> [PRODUCT_NAME <name>])
#
# Builds a VST3 bundle "<name>.vst3" under the product's identity. The framework's plug-in
# wrapper is compiled here, once, against the core library's JUCE build; the shared-code target
# links the static libraries and compiles no JUCE module a second time. Its factory is put behind
# the project's checking factory: the framework's export is renamed while its wrapper source is
# compiled, and the checking factory takes the name GetPluginFactory.
function(quorlane_add_vst3_plugin target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PROCESSOR;PRODUCT_NAME" "")

    if(NOT arg_PROCESSOR)
        message(FATAL_ERROR "quorlane_add_vst3_plugin(${target}): PROCESSOR is required")
    endif()

    if(NOT arg_PRODUCT_NAME)
        set(arg_PRODUCT_NAME "${QUORLANE_PRODUCT_NAME}")
    endif()

    # The factory's vendor web address and contact e-mail, from the maker's web host.
    string(REGEX REPLACE "^www\\." "" mail_domain "${QUORLANE_WEB_HOST}")

    juce_add_plugin(${target}
        FORMATS VST3
        COMPANY_NAME "${QUORLANE_COMPANY_NAME}"
        COMPANY_WEBSITE "https://${QUORLANE_WEB_HOST}/"
        COMPANY_EMAIL "support@${mail_domain}"
        PRODUCT_NAME "${arg_PRODUCT_NAME}"
        VERSION "${QUORLANE_VERSION}"
        PLUGIN_MANUFACTURER_CODE "${QUORLANE_MANUFACTURER_CODE}"
        PLUGIN_CODE "${QUORLANE_PRODUCT_CODE}"
        VST3_CATEGORIES Fx
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT TRUE
        NEEDS_MIDI_OUTPUT TRUE
        COPY_PLUGIN_AFTER_BUILD FALSE)

    # PUBLIC, so that the wrapper sees the same JUCE configuration the static libraries were built with.
    target_link_libraries(${target} PUBLIC ${arg_PROCESSOR} quorlane_core)
    target_compile_definitions(${target} PUBLIC
        JUCE_VST3_CAN_REPLACE_VST2=0)

    # The framework's factory is renamed so that our checking factory can take the exported name.
    # A source property holds for every target of the directory, so the renaming is tied to a
    # property of this target only: other plug-ins built beside it keep the framework's factory.
    set_target_properties(${target}_VST3 PROPERTIES QUORLANE_CHECKING_FACTORY TRUE)
    get_target_property(juce_modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set_source_files_properties("${juce_modules}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp"
        TARGET_DIRECTORY ${target}_VST3
        PROPERTIES COMPILE_DEFINITIONS
            "$<$<BOOL:$<TARGET_PROPERTY:QUORLANE_CHECKING_FACTORY>>:GetPluginFactory=juceGetPluginFactory>")

    file(GLOB vst3_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/wrappers/vst3/*.cpp")
    target_sources(${target}_VST3 PRIVATE ${vst3_sources})

    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # Only the module's entry points leave it: the static libraries' symbols and the
        # framework's renamed factory stay inside.
        target_link_options(${target}_VST3 PRIVATE
            "LINKER:--exclude-libs,ALL"
            "LINKER:--version-script=${CMAKE_SOURCE_DIR}/wrappers/vst3/Vst3Exports.map")
    endif()
endfunction()

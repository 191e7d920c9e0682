# The VST3 plug-ins that the hosting tests scan and load. They are stand-alone JUCE plug-ins: they
# link the JUCE modules themselves (never the core library or its JUCE build, which hosts VST3
# rather than being one) and have only the generic editor, to keep their build small.

set(QUORLANE_TEST_PLUGIN_DIR "${CMAKE_BINARY_DIR}/test_plugins")
set(QUORLANE_TEST_PLUGIN_SOURCES "${CMAKE_CURRENT_LIST_DIR}/plugins")

function(quorlane_add_test_plugin target plugin_name plugin_code source)
    juce_add_plugin(${target}
        PRODUCT_NAME ${target}
        PLUGIN_NAME "${plugin_name}"
        COMPANY_NAME "Quorlane Tests"
        PLUGIN_MANUFACTURER_CODE Qtst
        PLUGIN_CODE ${plugin_code}
        FORMATS VST3
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT FALSE
        NEEDS_MIDI_OUTPUT FALSE
        COPY_PLUGIN_AFTER_BUILD FALSE)

    set_target_properties(${target} PROPERTIES
        ARCHIVE_OUTPUT_DIRECTORY "${QUORLANE_TEST_PLUGIN_DIR}/lib"
        LIBRARY_OUTPUT_DIRECTORY "${QUORLANE_TEST_PLUGIN_DIR}")

    target_sources(${target} PRIVATE
        "${QUORLANE_TEST_PLUGIN_SOURCES}/${source}"
        "${QUORLANE_TEST_PLUGIN_SOURCES}/common/TestPluginProcessor.cpp")

    target_include_directories(${target} PRIVATE "${QUORLANE_TEST_PLUGIN_SOURCES}")

    target_compile_definitions(${target} PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        # Without this the wrapper adds MIDI controller parameters to the ones the tests count.
        JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0)

    target_link_libraries(${target}
        PRIVATE
            juce::juce_audio_processors
        PUBLIC
            juce::juce_recommended_config_flags)
endfunction()

quorlane_add_test_plugin(QuorlaneTestGain   "Test Gain"   Tgn1 gain/TestGainProcessor.cpp)
quorlane_add_test_plugin(QuorlaneTestTwelve "Test Twelve" Tp12 twelve/TestTwelveProcessor.cpp)
quorlane_add_test_plugin(QuorlaneTestBroken "Test Broken" Tbrk broken/TestBrokenProcessor.cpp)

# Test programs that host the plug-ins depend on these, so the bundles are built before they run.
set(QUORLANE_TEST_PLUGIN_TARGETS QuorlaneTestGain_VST3 QuorlaneTestTwelve_VST3 QuorlaneTestBroken_VST3)
add_dependencies(tests_host_hosting ${QUORLANE_TEST_PLUGIN_TARGETS})

# The bundles land in test_plugins/VST3; the shared test plug-in folder copies them from there.
target_compile_definitions(quorlane_test_support PRIVATE
    QUORLANE_TEST_PLUGIN_BUNDLES="${QUORLANE_TEST_PLUGIN_DIR}/VST3")

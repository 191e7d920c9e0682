# The JUCE modules are compiled once, into one static library that the core library, every
# deliverable and every test links. The plug-in client module is not part of it: each plug-in
# target compiles its own wrapper with its own JucePlugin_ settings.

pkg_check_modules(QUORLANE_CODECS REQUIRED IMPORTED_TARGET
    flac vorbis vorbisfile vorbisenc ogg libpng libjpeg zlib)
pkg_check_modules(QUORLANE_CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(QUORLANE_SOUNDTOUCH REQUIRED IMPORTED_TARGET soundtouch)

add_library(quorlane_juce STATIC)

target_link_libraries(quorlane_juce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_audio_formats
        juce::juce_audio_devices
        juce::juce_audio_basics
        juce::juce_dsp
        juce::juce_gui_extra
        juce::juce_gui_basics
        juce::juce_graphics
        juce::juce_opengl
        juce::juce_cryptography
        juce::juce_data_structures
        juce::juce_events
        juce::juce_core
    PUBLIC
        juce::juce_recommended_config_flags
        PkgConfig::QUORLANE_CODECS
        PkgConfig::QUORLANE_CURL)

target_compile_definitions(quorlane_juce
    PUBLIC
        JUCE_PLUGINHOST_VST3=1
        JUCE_USE_CURL=1
        JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
        JUCE_WEB_BROWSER=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_USE_FLAC=1
        JUCE_USE_OGGVORBIS=1
        JUCE_USE_MP3AUDIOFORMAT=1
    INTERFACE
        $<TARGET_PROPERTY:quorlane_juce,COMPILE_DEFINITIONS>)

target_include_directories(quorlane_juce
    INTERFACE $<TARGET_PROPERTY:quorlane_juce,INCLUDE_DIRECTORIES>)

set_target_properties(quorlane_juce PROPERTIES
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

# The MP3 reader of dsp/codecs decodes through the system's libmpg123 (libFLAC, for the FLAC
# reader, comes with the framework's codec libraries).
pkg_check_modules(QUORLANE_MPG123 REQUIRED IMPORTED_TARGET libmpg123)
target_link_libraries(quorlane_core PRIVATE PkgConfig::QUORLANE_MPG123)

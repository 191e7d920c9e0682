# The picture reader (base/pictures/) decodes PNG and JPEG through the system's libpng and
# libjpeg directly, the same libraries the framework's modules link.
pkg_check_modules(QUORLANE_LIBPNG REQUIRED IMPORTED_TARGET libpng)
find_package(JPEG REQUIRED)

target_link_libraries(quorlane_core PUBLIC PkgConfig::QUORLANE_LIBPNG JPEG::JPEG)

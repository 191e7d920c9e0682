# The style sheet's two typefaces, embedded into the core library at build time. They are read
# from the installed Debian font packages, so no font file is kept in the repository.

set(QUORLANE_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH
    "Folder holding DejaVuSans-Bold.ttf (fonts-dejavu-core) and DejaVuSans-BoldOblique.ttf (fonts-dejavu-extra)")

set(QUORLANE_FONT_REGULAR "${QUORLANE_FONT_DIR}/DejaVuSans-Bold.ttf")
set(QUORLANE_FONT_ITALIC "${QUORLANE_FONT_DIR}/DejaVuSans-BoldOblique.ttf")

foreach(fontFile IN ITEMS "${QUORLANE_FONT_REGULAR}" "${QUORLANE_FONT_ITALIC}")
    if(NOT EXISTS "${fontFile}")
        message(FATAL_ERROR
            "Font file ${fontFile} is missing. The style sheet embeds DejaVu Sans Bold and "
            "DejaVu Sans Bold Oblique: install them with `apt-get install fonts-dejavu-core "
            "fonts-dejavu-extra`, or point QUORLANE_FONT_DIR at a folder that holds both files.")
    endif()
endforeach()

juce_add_binary_data(quorlane_style_fonts
    NAMESPACE StyleFontData
    HEADER_NAME StyleFontData.h
    SOURCES "${QUORLANE_FONT_REGULAR}" "${QUORLANE_FONT_ITALIC}")

target_link_libraries(quorlane_core PRIVATE quorlane_style_fonts)

# The core library: subsystems 1 to 9 and the platform stand-ins. Every source file below the
# folders of the layers in tools/layers.txt belongs to it, except the deliverables' own code in
# wrappers/; the deliverables and the tests link it.

file(STRINGS "${CMAKE_SOURCE_DIR}/tools/layers.txt" QUORLANE_LAYER_LINES REGEX "^layer ")
set(QUORLANE_CORE_FOLDERS)
foreach(line IN LISTS QUORLANE_LAYER_LINES)
    string(REGEX REPLACE "^layer [^:]*: *" "" folders "${line}")
    separate_arguments(folders UNIX_COMMAND "${folders}")
    foreach(folder IN LISTS folders)
        string(REGEX REPLACE "/.*" "" top "${folder}")
        list(APPEND QUORLANE_CORE_FOLDERS "${top}")
    endforeach()
endforeach()
list(REMOVE_DUPLICATES QUORLANE_CORE_FOLDERS)
list(REMOVE_ITEM QUORLANE_CORE_FOLDERS wrappers)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/layers.txt")

set(QUORLANE_CORE_GLOBS)
foreach(folder IN LISTS QUORLANE_CORE_FOLDERS)
    list(APPEND QUORLANE_CORE_GLOBS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
endforeach()
file(GLOB_RECURSE QUORLANE_CORE_SOURCES CONFIGURE_DEPENDS ${QUORLANE_CORE_GLOBS})

set(QUORLANE_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_SOURCE_DIR}/base/shell/ProductIdentity.h.in"
               "${QUORLANE_GENERATED_DIR}/ProductIdentity.h" @ONLY)

add_library(quorlane_core STATIC ${QUORLANE_CORE_SOURCES})

target_include_directories(quorlane_core PUBLIC
    "${CMAKE_SOURCE_DIR}"
    "${QUORLANE_GENERATED_DIR}")

target_link_libraries(quorlane_core
    PUBLIC
        quorlane_juce
        PkgConfig::QUORLANE_SOUNDTOUCH
    PRIVATE
        juce::juce_recommended_warning_flags)

# Further build pieces that belong to single subsystems (embedded assets and the like).
file(GLOB QUORLANE_CORE_EXTRAS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/cmake/core/*.cmake")
foreach(extra IN LISTS QUORLANE_CORE_EXTRAS)
    include("${extra}")
endforeach()

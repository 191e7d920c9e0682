# Fuzz targets: one libFuzzer program per source in this folder, named fuzz_<source name>, each
# with a corpus folder of that name below corpus/. CI runs each program once over its corpus
# (tools/build.sh test); run one longer with, for example,
#   build/asan/tests/fuzz_JsonAnswer -max_total_time=600 tests/fuzz/corpus/JsonAnswer
if(NOT QUORLANE_BUILD_FUZZERS)
    return()
endif()

file(GLOB QUORLANE_FUZZ_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
set(QUORLANE_FUZZ_TARGETS)

foreach(source IN LISTS QUORLANE_FUZZ_SOURCES)
    get_filename_component(name "${source}" NAME_WE)
    add_executable(fuzz_${name} "${source}")
    target_link_libraries(fuzz_${name} PRIVATE quorlane_core)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    list(APPEND QUORLANE_FUZZ_TARGETS fuzz_${name})
endforeach()

# `cmake --build … --target quorlane_fuzzers` builds them all.
add_custom_target(quorlane_fuzzers DEPENDS ${QUORLANE_FUZZ_TARGETS})

# The shipped plug-ins: the root processor as a VST3 bundle "VL Quorlane.vst3" and as an AAX
# module "VL Quorlane", both under the product's identity.

include_guard(GLOBAL)

# The processor entry stays outside the core library, so that test plug-ins link the core
# without it and bring their own.
add_library(quorlane_processor_entry STATIC "${CMAKE_SOURCE_DIR}/wrappers/QuorlaneProcessorEntry.cpp")
target_link_libraries(quorlane_processor_entry PUBLIC quorlane_core)

quorlane_add_vst3_plugin(QuorlaneVST3 PROCESSOR quorlane_processor_entry PRODUCT_NAME "${QUORLANE_PRODUCT_NAME}")
quorlane_add_aax_module(QuorlaneAAX PROCESSOR quorlane_processor_entry OUTPUT_NAME "${QUORLANE_PRODUCT_NAME}")

# The standalone program "VL Quorlane": its own application object plays the host's part for the
# root processor. The executable lies where `tools/build.sh run` looks for it.
add_executable(QuorlaneStandalone "${CMAKE_SOURCE_DIR}/wrappers/standalone/StandaloneMain.cpp")
target_link_libraries(QuorlaneStandalone PRIVATE quorlane_core juce::juce_recommended_warning_flags)
set_target_properties(QuorlaneStandalone PROPERTIES
    OUTPUT_NAME "${QUORLANE_PRODUCT_NAME}"
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/QuorlaneStandalone_artefacts/$<CONFIG>")

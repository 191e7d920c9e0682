# The shipped plug-ins: the root processor as a VST3 bundle "VL Quorlane.vst3" and as an AAX
# module "VL Quorlane", both under the product's identity.

include_guard(GLOBAL)

# The processor entry stays outside the core library, so that test plug-ins link the core
# without it and bring their own.
add_library(quorlane_processor_entry STATIC "${CMAKE_SOURCE_DIR}/wrappers/QuorlaneProcessorEntry.cpp")
target_link_libraries(quorlane_processor_entry PUBLIC quorlane_core)

quorlane_add_vst3_plugin(QuorlaneVST3 PROCESSOR quorlane_processor_entry PRODUCT_NAME "${QUORLANE_PRODUCT_NAME}")
quorlane_add_aax_module(QuorlaneAAX PROCESSOR quorlane_processor_entry OUTPUT_NAME "${QUORLANE_PRODUCT_NAME}")

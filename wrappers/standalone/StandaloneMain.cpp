/*
 * Defines the program's entry point, which runs VL_PluginStandaloneApp.
 */
#include "standalone/VL_PluginStandaloneApp.h"

START_JUCE_APPLICATION (VL_PluginStandaloneApp)

#pragma once

// The VST3 SDK interfaces the project's checking layer uses, from the SDK copy bundled with the
// framework. Their implementations are compiled into the framework build (VST3 hosting).

#include <juce_core/system/juce_CompilerWarnings.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wunused-parameter", "-Wextra-semi",
                                     "-Wzero-as-null-pointer-constant", "-Wdeprecated-copy-with-dtor")

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstunits.h>
#include <public.sdk/source/common/memorystream.h>

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

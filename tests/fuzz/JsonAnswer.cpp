// The bytes of a service answer, read as the service client reads them.

#include "service/JsonToJuceReader.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::ValueTree tree ("response");
    JsonToJuceReader().readJson (data, size, tree);
    return 0;
}

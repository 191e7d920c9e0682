#include "platform/UpdatePlatform.h"

juce::String UpdatePlatform::currentVersionsOS()
{
   #if JUCE_WINDOWS
    return "Windows";
   #elif JUCE_MAC
    return "Mac";
   #else
    return "Linux";
   #endif
}

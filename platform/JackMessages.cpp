#include "platform/JackMessages.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>

namespace
{
    using MessageHandler = void (*) (const char*);
    using HandlerSetter = void (*) (MessageHandler);

    void logMessage (const char* text)
    {
        // Without a logger of the program's own the framework would print the line on the
        // terminal, which is what the handlers are there to prevent.
        if (juce::Logger::getCurrentLogger() != nullptr)
            juce::Logger::writeToLog ("JACK: " + juce::String::fromUTF8 (text != nullptr ? text : ""));
    }
}

bool JackMessages::sendToLog()
{
    // The library stays loaded for the life of the process: its handlers must outlive every
    // later user of it, which loads this same copy.
    static void* const library = []
    {
        auto* handle = dlopen ("libjack.so.0", RTLD_LAZY);
        return handle != nullptr ? handle : dlopen ("libjack.so", RTLD_LAZY);
    }();

    if (library == nullptr)
        return false;

    for (const auto* setterName : { "jack_set_error_function", "jack_set_info_function" })
        if (auto setter = reinterpret_cast<HandlerSetter> (dlsym (library, setterName)))
            setter (logMessage);

    return true;
}
#else
bool JackMessages::sendToLog()
{
    return false;
}
#endif

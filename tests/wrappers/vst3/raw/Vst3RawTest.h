#pragma once

#include "support/wrappers/Vst3Module.h"

#include <gtest/gtest.h>
#include <ostream>

/** The path of the VST3 module a test program checks; printed as its file name. */
struct Vst3ModulePath
{
    const char* path;

    friend void PrintTo (const Vst3ModulePath& module, std::ostream* stream)
    {
        const std::string text (module.path);
        *stream << text.substr (text.find_last_of ('/') + 1);
    }
};

/** Tests of one VST3 module's raw interfaces, as a host without the framework sees them. The
    parameter is the module's path. Each test program that builds these sources names its module:
    QUORLANE_RAW_VST3_MODULE is the path and QUORLANE_RAW_VST3_SUITE the prefix of its tests.
*/
class Vst3RawTest  : public testing::TestWithParam<Vst3ModulePath>
{
public:
    /** Lists the tests under the suite's prefix alone: the parameter is a long path. */
    static std::string nameOfModule (const testing::TestParamInfo<Vst3ModulePath>&)   { return "module"; }

protected:
    void SetUp() override
    {
        ASSERT_NE (module().handle, nullptr) << dlerror();
        factory.pointer = module().getFactory();
        ASSERT_NE (factory.get(), nullptr);
        ASSERT_EQ (factory->getClassInfo (0, &componentClass), Steinberg::kResultOk);
        ASSERT_EQ (factory->getClassInfo (1, &controllerClass), Steinberg::kResultOk);
    }

    Vst3Module& module() const      { return Vst3Module::load (GetParam().path); }

    Vst3Ref<Steinberg::IPluginFactory> factory;
    Steinberg::PClassInfo componentClass, controllerClass;
};

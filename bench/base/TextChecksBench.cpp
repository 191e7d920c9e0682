#include "base/text/Utf8Check.h"
#include "base/text/XmlTextCheck.h"
#include "service/JsonTextCheck.h"

#include <benchmark/benchmark.h>

namespace
{
    /** A preset file of about 1 MB: a few attributes with accented text and a long hex state. */
    const std::string& largePreset()
    {
        static const auto text = []
        {
            juce::MemoryBlock state (340 * 1024);
            juce::Random (7).fillBitsRandomly (state.getData(), state.getSize());

            juce::XmlElement xml ("Preset");
            xml.setAttribute ("name", juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xe2\x80\x93 Warm")));
            xml.setAttribute ("product_name", "Reverb");
            xml.setAttribute ("product_version", "8.09");
            xml.setAttribute ("state", juce::String::toHexString (state.getData(), (int) state.getSize(), 1));
            return xml.toString().toStdString();
        }();

        return text;
    }

    /** A service answer of about 100 kB: a list of packs with accented names. */
    const std::string& largeAnswer()
    {
        static const auto text = []
        {
            juce::String json ("{\"status\":\"ok\",\"packs\":[");

            for (int i = 0; json.getNumBytesAsUTF8() < 100 * 1024; ++i)
                json << (i > 0 ? "," : "") << "{\"id\":" << i << ",\"name\":\""
                     << juce::String (juce::CharPointer_UTF8 ("Pack n\xc2\xb0 ")) << i
                     << "\",\"price\":" << (i % 50) << ".99,\"owned\":" << (i % 3 == 0 ? "true" : "false")
                     << ",\"tags\":[\"drums\",\"house\"]}";

            json << "]}";
            return json.toStdString();
        }();

        return text;
    }

    /** Runs one reading of the text per iteration and counts its bytes. */
    template <typename Read>
    void measure (benchmark::State& state, const std::string& text, Read read)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize (read (text));

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) text.size());
    }

    bool isUtf8 (const std::string& text)           { return Utf8Check::isWellFormed (text.data(), text.size()); }
    bool isSafeXml (const std::string& text)        { return XmlTextCheck::isSafeToParse (text.data(), text.size()); }
    bool isReadableJson (const std::string& text)   { return JsonTextCheck::isReadable (text.data(), text.size(), 256); }

    bool frameworkParsesXml (const std::string& text)
    {
        return juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size())) != nullptr;
    }

    bool frameworkParsesJson (const std::string& text)
    {
        juce::var parsed;
        return juce::JSON::parse (juce::String::fromUTF8 (text.data(), (int) text.size()), parsed).wasOk();
    }
}

// The pre-checks on a 1 MB preset, against the framework's parse of the same text (which
// includes making the string, as a preset load does).
static void BM_Utf8CheckOnPreset (benchmark::State& state)          { measure (state, largePreset(), isUtf8); }
static void BM_XmlTextCheckOnPreset (benchmark::State& state)       { measure (state, largePreset(), isSafeXml); }
static void BM_FrameworkXmlParseOfPreset (benchmark::State& state)  { measure (state, largePreset(), frameworkParsesXml); }
BENCHMARK (BM_Utf8CheckOnPreset)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_XmlTextCheckOnPreset)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_FrameworkXmlParseOfPreset)->Unit (benchmark::kMicrosecond);

// The pre-checks on a 100 kB service answer, against the framework's parse of the same text.
static void BM_Utf8CheckOnAnswer (benchmark::State& state)          { measure (state, largeAnswer(), isUtf8); }
static void BM_JsonTextCheckOnAnswer (benchmark::State& state)      { measure (state, largeAnswer(), isReadableJson); }
static void BM_FrameworkJsonParseOfAnswer (benchmark::State& state) { measure (state, largeAnswer(), frameworkParsesJson); }
BENCHMARK (BM_Utf8CheckOnAnswer)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_JsonTextCheckOnAnswer)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_FrameworkJsonParseOfAnswer)->Unit (benchmark::kMicrosecond);

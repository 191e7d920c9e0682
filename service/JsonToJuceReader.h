#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

/** Turns the JSON text of a service answer into a value tree, so that the rest of the program
    reads answers with tree operations and never handles JSON itself.

    An object's members are visited from the last to the first: an array or object member becomes
    a new child named after the member, any other member a property with the value as parsed
    (null gives a void value). An array's elements are visited in order: an object element becomes
    a child "object", an array element a child "array", any other element a property named by its
    index whose value is the element as text.

    Each conversion runs synchronously inside `readJson`; use one reader per answer. The thread
    part is kept for callers that want the conversion of `parsed` into `target` done in the
    background under their own lock.
*/
class JsonToJuceReader  : public juce::Thread,
                          public juce::ChangeBroadcaster
{
public:
    JsonToJuceReader();
    ~JsonToJuceReader() override;

    /** Writes the JSON content of the text into the tree, whose type the caller has chosen.
        Returns false, leaving the tree untouched, when the text is empty, no JSON, nested
        deeper than `maximumNestingDepth` or refused by `JsonTextCheck`; a bare number or string
        adds nothing and gives true.
    */
    bool readJson (const juce::String& text, juce::ValueTree tree);

    /** The same for the bytes of an answer, which must be well-formed UTF-8 (see `Utf8Check`). */
    bool readJson (const void* data, size_t numBytes, juce::ValueTree tree);

    /** Converts a parsed value into the tree: true for an object or an array, false otherwise. */
    static bool convertJsonToTree (const juce::var& value, juce::ValueTree tree, int depth);

    /** Arrays and objects nested deeper than this are refused before parsing: the framework's
        parser and the conversion both recurse once per level.
    */
    static constexpr int maximumNestingDepth = 256;

    /** Converts `parsed` into `target`, under `lock` when one is set. */
    void run() override;

    juce::CriticalSection* lock = nullptr;
    juce::ValueTree target;
    juce::var parsed;

private:
    static bool convertArray (const juce::var& value, juce::ValueTree tree, int depth);
    static void setIndexedProperty (const juce::String& name, const juce::var& element, juce::ValueTree tree);
    static juce::ValueTree appendNamedChild (const juce::Identifier& type, juce::ValueTree tree);
    static bool isReadable (const juce::String& text);
    static bool parseAnyValue (const juce::String& text, juce::var& result);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JsonToJuceReader)
};

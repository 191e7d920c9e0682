#pragma once

#include "params/model/MidiParam.h"

/** A named run of parameter indices, for views that show parameters in groups. */
struct ParameterGroup
{
    juce::int32 firstIndex;
    juce::int32 lastIndex;
    juce::String name;
};

/** The base through which effects, decks, the sample player and the hosts own their parameters.

    The parameters are held in index order; a parameter's index here is its index everywhere
    (host parameter list, MIDI maps, mirroring). Owners append them before their first audio
    block: the audio thread reads them by index without a lock.
*/
class ObjectWithParamArray
{
public:
    ObjectWithParamArray();
    virtual ~ObjectWithParamArray();

    virtual int getNumParameters() const;

    /** The parameter at index, or null outside 0 .. count - 1. */
    virtual MidiParam* getParameter (int index) const;

    virtual juce::String getParameterName (int index) const;

    /** The value object of the parameter at index, or null outside 0 .. count - 1. */
    virtual ParameterValueObject* getParameterValueObject (int index) const;

    /** The array holds the parameter itself or a handle on its value object. */
    bool holdsParameter (const MidiParam& parameter) const;

    void addParameterGroup (int firstIndex, int lastIndex, const juce::String& name);
    const juce::Array<ParameterGroup>& getParameterGroups() const noexcept   { return parameterGroups; }

    /** The name of the last group holding index, or empty. */
    juce::String getGroupName (int index) const;

    /** The parameter at index, first appending 0..1 parameters "Parameter<n>" until it exists;
        null for a negative index.
    */
    MidiParam* getOrCreateParameter (int index);

    /** Makes this object's parameters handles on source's value objects (source's "Enabled"
        skipped); with no source every parameter gets a fresh value object named "none".
    */
    void mirrorParameters (ObjectWithParamArray* source);

    /** Writes (reads) each parameter's settings in index order; a loading or saving thread
        asked to stop ends the walk between parameters.
    */
    void writeParameterSettings (juce::ValueTree tree);
    void readParameterSettings (juce::ValueTree tree);

protected:
    /** Appends a parameter and returns it; owners call it in the order of their table. */
    MidiParam* addParameter (std::unique_ptr<MidiParam> parameter);

    juce::Array<ParameterGroup> parameterGroups;
    juce::OwnedArray<MidiParam> parameters;

private:
    MidiParam* appendDefaultParameter();

    JUCE_DECLARE_NON_COPYABLE (ObjectWithParamArray)
};

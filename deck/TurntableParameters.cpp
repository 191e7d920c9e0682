/*
 * Creates the deck's parameters and gives its buttons their looks. A parameter is found by its
 * position in the list, so the order in which `createParameters` appends the tables and the
 * numbered buttons has to match the index constants used across the deck. Every parameter passes
 * through `makeParameter`, the buttons by way of a row that `makeButton` fills in. Icons and
 * colours for the transport are applied separately, by `restyleTransportButtons`, on the message
 * thread.
 */
#include "deck/Turntable.h"

#include "base/style/StyleSheet.h"
#include "platform/MessageThreadQuery.h"

namespace
{
    // Plain integers passed on to `setMidiMode`; the tables pick one per row.
    constexpr int noMidiMode = 0, toggleMidiMode = 1, momentaryMidiMode = 2;

    /** One row of the deck's parameter table. Zero colour, skew or centre means none. */
    struct ParameterSpec
    {
        // Borrowed pointers: the tables point at literals, but `makeButton` points into Strings
        // that are only sure to live until its call returns, so a row built there must not be
        // kept.
        const char* identifier;
        const char* displayName;
        float minimum, maximum, value;
        int midiMode;
        juce::uint32 colour;
        // Two ways to bend the range: `skew` is handed over as the factor itself, `skewCentre` as
        // a value within the range, such as 25 for Sensitivity's 1 to 200.
        double skew;
        float skewCentre;
        const char* units;
        bool storeWithSettings;
    };

    // Indices 0 to 13; the cue, slice and playing-feel rows follow in `createParameters`.
    const ParameterSpec transportSpecs[] =
    {
        { "Play",         "Play",         0.0f,   1.0f,  1.0f, toggleMidiMode,    0,          0.0, 0.0f, "",      true  },
        { "Stop",         "Stop",         0.0f,   1.0f,  0.0f, noMidiMode,        0,          0.0, 0.0f, "",      false },
        { "syncTrigger",  "Sync",         0.0f,   1.0f,  0.0f, toggleMidiMode,    0xffdaa520, 0.0, 0.0f, "",      false },
        { "slipMode",     "Sync Lock",    0.0f,   1.0f,  1.0f, toggleMidiMode,    0xffb8860b, 0.0, 0.0f, "",      false },
        { "FF",           "FF",           0.0f,   1.0f,  0.0f, noMidiMode,        0,          0.0, 0.0f, "",      false },
        { "Rew",          "Rew",          0.0f,   1.0f,  0.0f, noMidiMode,        0,          0.0, 0.0f, "",      false },
        { "Play Speed",   "Play Speed", -12.0f,  12.0f,  0.0f, noMidiMode,        0,          0.0, 0.0f, "semis", false },
        { "Touch",        "Touch",        0.0f,   1.0f,  0.0f, momentaryMidiMode, 0xff008080, 0.0, 0.0f, "",      false },
        { "freqTarget",   "Scratch",    -16.0f,  16.0f,  1.0f, noMidiMode,        0,          0.0, 0.0f, "",      false },
        { "Use Ticks",    "Use Ticks",    0.0f,   1.0f,  1.0f, noMidiMode,        0xff87ceeb, 0.0, 0.0f, "",      false },
        { "Tick Forward", "Tick Forward", 0.0f,   1.0f,  0.0f, momentaryMidiMode, 0xffffa500, 0.0, 0.0f, "",      false },
        { "Tick Back",    "Tick Back",    0.0f,   1.0f,  0.0f, momentaryMidiMode, 0xffffa500, 0.0, 0.0f, "",      false },
        { "Tempo Shift",  "Tempo Shift",  0.5f,   2.0f,  1.0f, noMidiMode,        0,          0.5, 0.0f, "",      false },
        { "Pitch Shift",  "Pitch Shift",  0.5f,   2.0f,  1.0f, noMidiMode,        0,          0.5, 0.0f, "",      false },
    };

    // Indices 30 to 32.
    const ParameterSpec sliceSpecs[] =
    {
        { "Slice Trigger", "Slice Trigger", 0.0f,          1.0f, 0.0f,          noMidiMode, 0xffffd700, 0.0, 0.0f, "", false },
        { "Slice Length",  "Slice Length",  1.0f / 64.0f, 16.0f, 1.0f / 64.0f,  noMidiMode, 0,          0.2, 0.0f, "", false },
        { "Slice Offset",  "Slice Offset",  0.0f,          1.0f, 0.0f,          noMidiMode, 0,          0.0, 0.0f, "", false },
    };

    // Indices 41 and 42.
    const ParameterSpec feelSpecs[] =
    {
        { "Sensitivity", "Sensitivity", 1.0f,  200.0f, 100.0f, noMidiMode, 0, 0.0, 25.0f, "%", true },
        { "Friction",    "Friction",    0.01f,   1.0f,   0.5f, noMidiMode, 0, 0.0, 0.2f,  "",  true },
    };

    // Cue k takes green's hue moved on by (k - 1) twelfths of the circle.
    constexpr juce::uint32 firstCueColour = 0xff00ff00;
    // A twelfth of the circle is 30 degrees. Green sits at 120, so cue 3 lands on 180, cue 5 on
    // 240 and cue 8 on 330.
    constexpr float cueHueStep = 1.0f / 12.0f;

    // The clear buttons are dark, greyed versions of their cue's colour.
    constexpr float clearCueSaturation = 0.2f, clearCueBrightness = 0.2f;

    // The semitone ranges the pitch displays show.
    constexpr float playSpeedSemitones = 12.0f, pitchShiftSemitones = 24.0f;

    // Turns a row into a parameter, applying the optional fields only when they are set. `value`
    // serves as both default and starting value and is given in the row's own units, not
    // normalised: Sensitivity starts at 100, not at 0.5.
    std::unique_ptr<MidiParam> makeParameter (const ParameterSpec& spec)
    {
        auto parameter = std::make_unique<MidiParam> (spec.identifier, juce::NormalisableRange<float> (0.0f, 1.0f));
        parameter->setName (spec.displayName);
        // Replaces the 0 to 1 range from the constructor before any skew or value is applied,
        // because those are meant for the row's real range.
        parameter->setRange (spec.minimum, spec.maximum);

        if (spec.skew != 0.0)
            parameter->getValueObject()->setSkew (spec.skew);

        if (spec.skewCentre != 0.0f)
            parameter->setSkewForCentre (spec.skewCentre);

        // Tests the first character, so a row without units needs an empty string; a null pointer
        // would be dereferenced here.
        if (*spec.units != 0)
            parameter->setUnits (spec.units);

        parameter->setMidiMode (spec.midiMode);
        parameter->setStoreValueWithSettings (spec.storeWithSettings);
        parameter->setDefaultValue (spec.value);
        parameter->setUnitValue (spec.value);

        if (spec.colour != 0)
            parameter->getValueObject()->setColour (juce::Colour (spec.colour));

        return parameter;
    }

    std::unique_ptr<MidiParam> makeButton (const juce::String& identifier, const juce::String& displayName, juce::Colour colour)
    {
        // The row's colour stays 0 because the colour arrives as a `juce::Colour` and is applied
        // below.
        auto parameter = makeParameter ({ identifier.toRawUTF8(), displayName.toRawUTF8(),
                                          0.0f, 1.0f, 0.0f, momentaryMidiMode, 0, 0.0, 0.0f, "", false });

        // A default-constructed Colour is transparent black and stands for no colour; the slice
        // buttons pass `{}` to keep the one they have.
        if (colour != juce::Colour())
            parameter->getValueObject()->setColour (colour);

        return parameter;
    }

    void showInSemitones (MidiParam& parameter, float semitones)
    {
        parameter.setModeRange (ValueModeKind::Pitch, { -semitones, semitones });
    }

    void takeIcon (MidiParam& parameter, int iconId)
    {
        // With no such icon in the installed style sheet, the parameter keeps its present path.
        if (auto* icon = StyleSheet::getInstalled().getIcon (iconId))
            parameter.getValueObject()->icon.path = icon->getPath();
    }
}

void Turntable::createParameters()
{
    // Fills indices 0 to 13. The lines below look parameters up by index, so they can only follow
    // this loop.
    for (const auto& spec : transportSpecs)
        addParameter (makeParameter (spec));

    param (tickForwardIndex)->setMidiOff (true);
    param (tickBackIndex)->setMidiOff (true);
    showInSemitones (*param (playSpeedIndex), playSpeedSemitones);
    showInSemitones (*param (pitchShiftIndex), pitchShiftSemitones);
    takeIcon (*param (syncLockIndex), IconSet::lock);

    const auto green = juce::Colour (firstCueColour);

    for (int k = 1; k <= numCues; ++k)
        addParameter (makeButton ("Cue" + juce::String (k), juce::String (k), green.withRotatedHue ((float) (k - 1) * cueHueStep)));

    // A second loop, so that the cues stay together: Cue k sits at index 13 + k and Clear Cue k at
    // 21 + k, which leaves 30 for the first slice row. Joining the loops would interleave the two
    // and shift the indices.
    for (int k = 1; k <= numCues; ++k)
    {
        const auto cueColour = green.withRotatedHue ((float) (k - 1) * cueHueStep);
        addParameter (makeButton ("Clear Cue" + juce::String (k), "X",
                                  cueColour.withSaturation (clearCueSaturation).withBrightness (clearCueBrightness)));
    }

    for (const auto& spec : sliceSpecs)
        addParameter (makeParameter (spec));

    auto& sliceLength = *param (sliceLengthIndex);
    // Passes the parameter's own range, 1/64 to 16, as the range for the beat display, so the two
    // cannot differ when the table row changes.
    sliceLength.setModeRange (ValueModeKind::Beat, sliceLength.getNormalisableRange());
    sliceLength.setUnits ("meas");
    sliceLength.setDisplayFormat ("1/");
    takeIcon (*param (sliceTriggerIndex), IconSet::grid);

    // These take indices 33 to 40, between the slice rows and the feel rows.
    for (int k = 1; k <= numSlices; ++k)
        addParameter (makeButton ("Slice " + juce::String (k), juce::String (k), {}));

    for (const auto& spec : feelSpecs)
        addParameter (makeParameter (spec));

    // Catches a row added or dropped without its index constant, but in debug builds only.
    jassert (parameters.size() == numDeckParameters);

    // Runs last so that it reaches the whole list; a parameter added after this loop would have no
    // transport source.
    for (auto* parameter : parameters)
        parameter->setTransportSource (&shared.get());
}

void Turntable::setUpSpeedDisplay()
{
    currentSpeedDisplay.setRange (-16.0f, 16.0f);
    currentSpeedDisplay.setUnitValue (1.0f);
    // `updateSpeed` reads its start speed from this object, so it has to exist before the first
    // block. Starting at 1 makes the first ramp begin at normal speed instead of a standstill.
    speedValue = new ParameterValueObject();
    speedValue->setValue (1.0f);
}

void Turntable::restyleTransportButtons()
{
    // Settings load on the load-save thread; the buttons' looks belong to the message thread.
    // They are posted there rather than set under the message thread's lock: the owner stops
    // the load-save thread when a new state arrives, and a lock attempt broken off by that stop
    // can race with the message thread granting it, which then writes into the ended attempt.
    if (! isMessageThread())
    {
        // The deck may be deleted before the message thread gets to the call. The weak reference
        // is then null, the cast gives null too, and nothing happens. The cast is needed because
        // the reference is to the base class.
        juce::MessageManager::callAsync ([weak = juce::WeakReference<InternalPlugin> (this)]
        {
            if (auto* deck = dynamic_cast<Turntable*> (weak.get()))
                deck->restyleTransportButtons();
        });

        return;
    }

    takeIcon (*param (playIndex), IconSet::play);
    takeIcon (*param (stopIndex), IconSet::stop);
    takeIcon (*param (fastForwardIndex), IconSet::forward);
    takeIcon (*param (rewindIndex), IconSet::back);

    // Play, Stop, FF and Rew have no colour in the table and get theirs here. Sync repeats its
    // table colour, so a change has to be made in both places.
    const std::pair<int, juce::uint32> colours[] = { { syncIndex, 0xffdaa520 }, { playIndex, 0xff008000 },
                                                     { stopIndex, 0xff0000ff }, { fastForwardIndex, 0xff9acd32 },
                                                     { rewindIndex, 0xff9acd32 } };

    for (const auto& [index, colour] : colours)
        param (index)->getValueObject()->setColour (juce::Colour (colour));
}

/*
 * Replays slices of the last captured measure on top of the dry input. A block is checked for
 * finite samples, placed in the measure, and split into chunks; a chunk is first written to the
 * capture, then the wet signal is read back from it, filtered and mixed in. The active step in
 * `chances` tells whether a glitch is running: negative means none, and the render loop then
 * leaves the wet buffer silent. Segment bounds, read position and speed live in members so that a
 * slice carries on across chunks. `prepareInternal` has to run first, because a `maximumChunk` of
 * zero makes processing return at once.
 */
#include "effects/zidorid/GlitchProcessor.h"

#include "dsp/blocks/BlockChecks.h"
#include "dsp/blocks/RingBufferRoutines.h"
#include "effects/base/InnerProcessorState.h"
#include "effects/base/InternalEffectFactory.h"
#include "effects/measure_buffers/MeasurePhase.h"

#include <cmath>

namespace
{
    constexpr int glitchChannels = 2;

    /** "Dry" and "Wet": −80..0 dB, skewed towards the top. */
    constexpr float lowestLevel = -80.0f;
    constexpr double levelSkew = 3.0;

    /** "Length": powers of two from 1/64 to 1 measure, with 0.2 at the middle of 0..1. */
    constexpr float shortestLength = 1.0f / 64.0f;
    constexpr float longestLength = 1.0f;
    constexpr float lengthCentre = 0.2f;
    constexpr float initialLength = 0.5f;
    constexpr int straightGrid = 3;

    constexpr float fewestRepeats = 1.0f, mostRepeats = 16.0f, initialRepeats = 8.0f;
    constexpr float largestDecay = 3.0f, initialDecay = 0.2f;

    /** "Pitch Shift": whole semitones up to an octave either way, every semitone allowed. */
    constexpr float largestShift = 12.0f;
    constexpr int allSemitones = 4095;

    constexpr float initialRamp = 50.0f;
    constexpr float centreProportion = 0.5f;

    /** The filter handle of the LFO rate, fifth of the filter's parameters, and its short name. */
    constexpr int filterLfoRateOffset = 4;
    const juce::String filterLfoRateName ("Filter LFO F");
    constexpr int reportedNameLength = 10;

    /** The band pass with a peak gain of 0 dB. */
    constexpr int bandPassConstantPeak = 4;

    constexpr int stepsPerMeasure = 16;
    constexpr double stepFraction = 1.0 / stepsPerMeasure;

    /** Playback speeds stay within two octaves either way. */
    constexpr float fastestSpeed = 4.0f;

    /** The share of the way back to normal speed "Pitch Ramp" at 100 % glides per block. */
    constexpr float rampPerBlock = 0.02f;

    /** The largest float below 1: a draw never reaches a chance of 100 %. */
    constexpr float highestDraw = 0.9999999f;

    /** Meter ballistics: a block moves the reading by its share of a quarter second. */
    constexpr double meterSeconds = 0.25;

    /** Levels at or below this are silence. */
    constexpr float silentDecibels = -100.0f;

    // The cut-off gives an exact zero, but a level slider at its lowest does not reach it: −80 dB
    // still gives 0.0001, and −6 dB gives about 0.5.
    float decibelsToGain (float decibels) noexcept
    {
        return decibels > silentDecibels ? std::pow (10.0f, 0.05f * decibels) : 0.0f;
    }

    /** The skew that shows `centre` at the middle of start..end. */
    double skewForCentre (double start, double end, double centre)
    {
        // A skewed range raises the proportion to 1 / skew. For a centre of 0.2 in 0..1 the skew
        // is log 0.5 / log 0.2 ≈ 0.43, and 0.5^(1 / 0.43) leads back to 0.2. The centre has to lie
        // strictly between start and end, or the logarithms break down.
        return std::log (0.5) / std::log ((centre - start) / (end - start));
    }

    // The value is clamped only after both ranges are set, so one left over from a wider range
    // ends up inside the new one.
    void holdValueIn (MidiParam& parameter, float start, float end)
    {
        parameter.setFullRange (start, end);
        parameter.setRange (start, end);
        parameter.setUnitValue (juce::jlimit (start, end, parameter.getUnitValue()));
    }
}

/** What a block reads of the song once, at its start. */
struct GlitchProcessor::Transport
{
    int measureLength;
    double phase;          // in the measure, 0 ≤ phase < 1
    int blockStep;         // the sixteenth of the block's start, negative before the song
};

/** The playback speed of the running slice: from `start` at sample `origin` of the chunk it
    glides towards the slice's direction (±1) by `ramp` × 2 % per chunk length.
*/
struct GlitchProcessor::Glide
{
    float start;
    int origin;
    float ramp;
    float speed;
};

GlitchProcessor::GlitchProcessor()
    : InternalEffect ("Radide Zidorid", effectTypeNumber)
{
    random.setSeedRandomly();

    filter.enabledParam.setUnitValue (1.0f);
    filter.setFilterType (bandPassConstantPeak);
    filter.presetTracking = false;
    mixParam.setNormalisedValue (1.0f, false, 0.0);

    // The filter's type and switch are set before this call, because the links are made from the
    // filter's parameters as they stand then.
    addParameters();

    wetBuffer.setSize (glitchChannels, 0);
    registerEffectParameters (*this);
}

GlitchProcessor::~GlitchProcessor() = default;

// The order of the additions has to match `ParameterIndex`, since parameters are looked up by
// position. The configure methods use the same lookup, so they may run only once their parameter
// has been added; the initial value follows them because they clamp whatever value is there.
void GlitchProcessor::addParameters()
{
    addParameter (std::make_unique<MidiParam> (enabledParam));

    for (const auto* name : { "Dry", "Wet" })
    {
        auto* level = addParameter (std::make_unique<MidiParam> (name, juce::NormalisableRange<float> (lowestLevel, 0.0f)));
        level->setUnits ("dB");
        level->getValueObject()->setSkew (levelSkew);
        level->setUnitValue (0.0f);
        level->setDefaultValue (1.0f, true);
    }

    auto* length = addParameter (std::make_unique<MidiParam> ("Length", juce::NormalisableRange<float> (shortestLength, longestLength)));
    configureLength();
    length->setUnitValue (initialLength);

    auto* repeats = addParameter (std::make_unique<MidiParam> ("Repeats", juce::NormalisableRange<float> (fewestRepeats, mostRepeats)));
    configureRepeats();
    repeats->setUnitValue (initialRepeats);
    repeats->setDefaultValue (centreProportion, true);

    auto* decay = addParameter (std::make_unique<MidiParam> ("Decay", juce::NormalisableRange<float> (0.0f, largestDecay)));
    decay->setUnits ("dB");
    decay->setUnitValue (initialDecay);
    decay->setDefaultValue (centreProportion, true);

    addParameter (std::make_unique<MidiParam> (*node.panParam));

    for (const auto* name : { "Reverse Chance", "Pitch Chance" })
    {
        auto* chance = addParameter (std::make_unique<MidiParam> (name, juce::NormalisableRange<float> (0.0f, 100.0f)));
        chance->setUnits ("%");
        chance->setDefaultValue (centreProportion, true);
    }

    auto* shift = addParameter (std::make_unique<MidiParam> ("Pitch Shift", juce::NormalisableRange<float> (-largestShift, largestShift)));
    configurePitchShift();
    shift->setUnitValue (0.0f);
    shift->setDefaultValue (centreProportion, true);

    auto* ramp = addParameter (std::make_unique<MidiParam> ("Pitch Ramp", juce::NormalisableRange<float> (0.0f, 100.0f)));
    ramp->setUnits ("%");
    ramp->setUnitValue (initialRamp);
    ramp->setDefaultValue (0.0f, true);

    // The links come last, so they begin at `firstFilterIndex` and the number of filter parameters
    // does not move any fixed index.
    linkFilterParameters();
}

void GlitchProcessor::linkFilterParameters()
{
    const auto& filterParameters = filter.getParameters();

    for (int i = 0; i < filterParameters.size(); ++i)
    {
        auto* source = dynamic_cast<MidiParam*> (filterParameters[i]);

        if (source == nullptr)
            continue;

        // The offset counts the filter's own parameters, not the links, so entries skipped above
        // do not shift which one gets the short name.
        const auto name = i == filterLfoRateOffset ? filterLfoRateName
                                                   : "Filter " + source->getName (reportedNameLength);
        auto* link = addParameter (std::make_unique<MidiParam> (name, *source));
        link->setName (name);
        link->setIdentifier (name);
    }
}

void GlitchProcessor::configureLength()
{
    auto& length = getEffectParameter (lengthIndex);
    length.setBeatQuantisation (straightGrid);
    length.setModeRange (ValueModeKind::Beat, juce::NormalisableRange<float> (shortestLength, longestLength, 0.0f,
                                                                              (float) skewForCentre (0.0, 1.0, lengthCentre)));
    // Needed for values that come from a restored state as well as at construction; the clamp
    // follows the new range so that both agree.
    length.setUnitValue (juce::jlimit (shortestLength, longestLength, length.getUnitValue()));
    length.setUnits ("meas");
    length.setDisplayFormat ("1/");
    length.setDefaultValue (centreProportion, true);
}

void GlitchProcessor::configureRepeats()
{
    auto& repeats = getEffectParameter (repeatsIndex);
    holdValueIn (repeats, fewestRepeats, mostRepeats);
    repeats.getValueObject()->setWholeNumbers (true);
    // Cuts a fractional count down, 8.7 to 8, matching the integer cast used when the repeats are
    // counted.
    repeats.setUnitValue (std::trunc (repeats.getUnitValue()));
}

void GlitchProcessor::configurePitchShift()
{
    auto& shift = getEffectParameter (pitchShiftIndex);
    shift.setUnits ("semis");
    shift.setModeRange (ValueModeKind::Pitch, juce::NormalisableRange<float> (-largestShift, largestShift, 0.0f, 1.0f));
    shift.setRootKey (0);
    shift.setPitchQuantisation (allSemitones);
    shift.setUnitValue (juce::jlimit (-largestShift, largestShift, shift.getUnitValue()));
}

//==============================================================================
double GlitchProcessor::getTailLengthSeconds() const
{
    const auto rate = getSampleRate();

    // Before the first block there is no capture length, and the modulo below would divide by
    // zero.
    if (shared->deviceSetup.sampleRate == 0.0 || captureLength == 0 || rate <= 0.0)
        return 0.0;

    // The span is that of the latest slice, which `endGlitch` leaves in place, times the full
    // "Repeats" setting: 12000 samples, 8 repeats at 48 kHz give 2 s. After `clearSegment` both
    // ends are 0 and so is the result.
    const auto span = (segmentEnd.get() - segmentStart.get() + captureLength) % captureLength;
    return span * (double) getEffectParameter (repeatsIndex).getUnitValue() / rate;
}

void GlitchProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    // The filter is called directly from `processChunk`, so the play head has to be passed on to
    // it here.
    filter.setPlayHead (newPlayHead);
}

void GlitchProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    setPlayConfigDetails (glitchChannels, glitchChannels, sampleRate, maximumBlockSize);

    // At least 1, because the chunk loop advances by this amount at most and a zero would stop it
    // from moving.
    maximumChunk = juce::jmax (1, maximumBlockSize);
    wetBuffer.setSize (glitchChannels, maximumChunk);
    wetBuffer.clear();

    capture.reserve (glitchChannels, (int) std::ceil (ReservedMeasure::reservedSeconds * sampleRate));
    captureSnapshot.reserve (glitchChannels, (int) std::ceil (ReservedMeasure::reservedSeconds * sampleRate));
    // Zero matches no measure length, so the next block that gets its capture takes the length
    // over as new.
    captureLength = 0;
    clearSegment();

    node.reserveWorkBuffer (juce::jmax (maximumChunk, shared->deviceSetup.bufferSize));
    filter.prepareToPlay (sampleRate, maximumChunk);
}

//==============================================================================
void GlitchProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (buffer.getNumSamples() == 0 || maximumChunk == 0)
        return;

    // One NaN or infinity would stay in the capture until overwritten and could lodge in the
    // filter's memory, so the block is silenced and all of that state is cleared.
    if (! isBlockFinite (buffer, buffer.getNumChannels()))
    {
        buffer.clear();
        resetAfterBadInput();
        return;
    }

    const auto position = shared->getCurrentPosition();
    Transport transport {};
    transport.measureLength = juce::jmax (ReservedMeasure::shortestMeasure, shared->getSamplesPerMeasure());

    transport.phase = measurePhase (position);
    transport.blockStep = ChanceSequence::stepAtPosition (position.getPpqPosition().orFallback (0.0));

    if (! followMeasure (transport.measureLength))
    {
        // Zero wet samples still applies the dry gain and updates the dry meters, but leaves the
        // wet gain and wet meters untouched.
        mixDryAndWet (buffer, 0);
        return;
    }

    // Blocks longer than prepared run in prepared lengths, each at its place in the measure.
    const auto chunkLength = juce::jmin (maximumChunk, captureLength);

    // With 512 samples prepared, a block of 1200 runs as 512, 512 and 176 at offsets 0, 512 and
    // 1024. The chunks point into the caller's buffer, so the mix lands there directly. No chunk
    // is longer than the capture, so its write cannot overlap itself.
    for (int start = 0; start < buffer.getNumSamples(); start += chunkLength)
    {
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        juce::jmin (chunkLength, buffer.getNumSamples() - start));
        processChunk (chunk, midi, transport, start);
    }
}

bool GlitchProcessor::followMeasure (int measureLength) noexcept
{
    // On failure `captureLength` keeps its old value, so the change is still noticed in the first
    // block where the new length is available.
    if (! capture.setLength (measureLength))
        return false;

    // A new measure length clears the capture: whatever slice was running is gone.
    if (measureLength != captureLength)
    {
        captureLength = measureLength;
        clearSegment();
    }

    return true;
}

void GlitchProcessor::processChunk (juce::AudioBuffer<float>& block, juce::MidiBuffer&, const Transport& transport, int offset) noexcept
{
    const auto numSamples = block.getNumSamples();
    // The offset places later chunks, and the modulo carries them over the bar line: phase 0.75 of
    // 96000 samples with offset 512 gives 72512.
    const auto measurePosition = std::fmod (transport.phase * captureLength + offset, (double) captureLength);

    // Recording comes before rendering, so a slice that reaches the current position reads this
    // chunk's input and not what the previous measure left there.
    writeBlockToRing (capture.getBuffer(), (int) measurePosition, block, 1.0f, 1.0f);

    const auto writeEnd = ((int) measurePosition + numSamples) % captureLength;
    captureSnapshot.takeCompletedHalf (capture.getBuffer(), captureLength, writeEnd);
    writePosition = writeEnd;

    // The last argument keeps the existing allocation. Chunks never exceed the size set in
    // `prepareInternal`, so the audio thread only changes the reported length.
    wetBuffer.setSize (glitchChannels, numSamples, false, false, true);
    // Samples without a running glitch are not written at all, so the previous chunk's output
    // would otherwise be heard again.
    wetBuffer.clear();
    renderWet (numSamples, transport, offset);

    // The filter's frame empties the MIDI it is given; the rack's MIDI is not its to take.
    juce::MidiBuffer noMidi;
    filter.processBlock (wetBuffer, noMidi);

    mixDryAndWet (block, numSamples);
}

//==============================================================================
void GlitchProcessor::renderWet (int numSamples, const Transport& transport, int offset) noexcept
{
    const auto length = (double) captureLength;
    const auto measurePosition = std::fmod (transport.phase * length + offset, length);

    // The glide resumes at the speed the last chunk ended with. `speed` starts with the same value
    // so that it is stored back unchanged if no glitch plays.
    Glide glide { playbackSpeed.get(), 0, getEffectParameter (pitchRampIndex).getProportion(), playbackSpeed.get() };
    auto step = (int) (measurePosition / length * stepsPerMeasure);

    for (int i = 0; i < numSamples; ++i)
    {
        // Looks one sample ahead, so a boundary is noticed on the sample before it: with 6000
        // samples per step, a chunk at 5900 reacts at i = 99. At the end of the measure the result
        // becomes 16, which differs from 15, so the next measure's first step is noticed too.
        const auto nextStep = (int) ((i + measurePosition + 1.0) / length * stepsPerMeasure);

        // The dice are rolled only at a boundary. A hit while a glitch is still running replaces
        // it, since `trigger` resets the repeat count and the slice.
        if (nextStep != step && chances.rollStep (transport.blockStep))
        {
            trigger (transport.blockStep);
            glide.start = startSpeed;
            glide.origin = i;
        }

        step = nextStep;

        // The read position is advanced before the sample is fetched. If that ends the glitch, the
        // active step is already negative and nothing is written.
        if (chances.getActiveStep() >= 0)
            writeWetSample (i, nextWetSample (glide, i, numSamples));
    }

    playbackSpeed = glide.speed;
}

float GlitchProcessor::nextWetSample (Glide& glide, int i, int numSamples) noexcept
{
    const auto gain = repeatGain();
    // Start speed and direction share a sign, so the glide between them never crosses zero and the
    // slice always makes progress.
    const auto direction = startSpeed < 0.0f ? -1.0f : 1.0f;
    // From speed 2 with "Pitch Ramp" at 50 %, a whole chunk moves by 2 % × 0.5 of the distance to
    // 1, ending near 1.99. The next chunk starts from there, so the approach slows as it nears
    // normal speed.
    const auto glided = glide.start + (direction - glide.start) * rampPerBlock * glide.ramp * (float) (i - glide.origin) / (float) numSamples;
    glide.speed = juce::jlimit (-fastestSpeed, fastestSpeed, glided);

    travelled += std::abs (glide.speed);

    if (travelled >= segmentSpan())
    {
        // The counter holds the finished passes. With "Repeats" at 8 the passes run with counts 0
        // to 7, and the eighth completion ends the glitch.
        if (++repeatCounter >= (int) getEffectParameter (repeatsIndex).getUnitValue())
        {
            endGlitch();
            return 0.0f;
        }

        restartSlice (glide, i);
        return gain;
    }

    auto position = readPosition.get() + glide.speed;

    // One step never moves further than the capture is long: a single wrap brings it back.
    if (position >= captureLength)
        position -= captureLength;
    else if (position < 0.0)
        position += captureLength;

    // Adding the length to a tiny negative position can round to exactly the length, which is one
    // past the last valid index; the upper limit prevents that.
    readPosition = juce::jlimit (0.0, (double) captureLength - 1.0e-9, position);
    return gain;
}

// Start, speed and end have to be set in this order: the end is counted from the start and scaled
// by the speed, and a reversed slice begins reading at the end. Step 5 of a 96000-sample capture
// starts at 30000.
void GlitchProcessor::trigger (int step) noexcept
{
    repeatCounter = 0;
    segmentStart = (int) (captureLength * step * stepFraction);

    // The strict comparison means 0 % never fires, as a draw can be 0 but not less.
    const auto reverse = getEffectParameter (reverseChanceIndex).getProportion() > juce::jmin (random.nextFloat(), highestDraw);
    startSpeed = reverse ? -1.0f : 1.0f;

    // This draw happens whether or not the slice is reversed, so a trigger uses the same number of
    // draws each time and a seeded run stays in step. A shift of 12 semitones doubles the speed,
    // −12 halves it, and the sign from the reverse draw is kept.
    if (getEffectParameter (pitchChanceIndex).getProportion() > juce::jmin (random.nextFloat(), highestDraw))
        startSpeed *= std::pow (2.0f, std::round (getEffectParameter (pitchShiftIndex).getUnitValue()) / 12.0f);

    setSegmentEnd (startSpeed);
    playbackSpeed = startSpeed;
    startSegment();
}

void GlitchProcessor::restartSlice (Glide& glide, int i) noexcept
{
    const auto direction = startSpeed < 0.0f ? -1.0f : 1.0f;
    // A repeat covers the full "Pitch Ramp" share of the way, unlike the small share per chunk:
    // from 2 at 50 % to 1.5, at 100 % straight to 1. `startSpeed` stays as triggered, since its
    // sign still gives the direction.
    glide.start = glide.start + (direction - glide.start) * glide.ramp;
    glide.origin = i;
    glide.speed = glide.start;

    // The end is recomputed for the new speed, so slices at different speeds last about equally
    // long.
    setSegmentEnd (glide.start);
    startSegment();
}

void GlitchProcessor::setSegmentEnd (float speed) noexcept
{
    // A slice spans "Length" measures at normal speed, more when played faster; it never spans
    // the whole capture, whose start would then be its end as well.
    const auto slice = lengthInMeasures() * captureLength;
    // A quarter measure of 96000 samples at speed 2 spans 48000. A full measure at speed 1 is cut
    // to 95999, because equal ends would read as a span of 0 and finish at once.
    const auto span = juce::jlimit (1, captureLength - 1, (int) (std::abs (speed) * (int) slice));
    segmentEnd = (segmentStart.get() + span) % captureLength;
}

double GlitchProcessor::lengthInMeasures() const noexcept
{
    // The stored value may sit a rounding step off the grid point it was set to.
    const auto& length = getEffectParameter (lengthIndex);
    return length.getValueObject()->quantise (length.getUnitValue());
}

int GlitchProcessor::segmentSpan() const noexcept
{
    // Adding the length first handles a slice that wraps round: start 90000 and end 6000 in 96000
    // samples give 12000.
    return (segmentEnd.get() - segmentStart.get() + captureLength) % captureLength;
}

void GlitchProcessor::startSegment() noexcept
{
    // Backwards playback enters at the end, so `setSegmentEnd` has to come first.
    readPosition = (double) (startSpeed > 0.0f ? segmentStart.get() : segmentEnd.get());
    travelled = 0.0;
}

float GlitchProcessor::repeatGain() const noexcept
{
    if (repeatCounter == 0)
        return 1.0f;

    // A decay of 3 dB on the fourth repeat after the first pass gives −12 dB, a gain of about
    // 0.25.
    return decibelsToGain (-getEffectParameter (decayIndex).getUnitValue() * (float) repeatCounter);
}

void GlitchProcessor::writeWetSample (int i, float gain) noexcept
{
    if (gain == 0.0f || chances.getActiveStep() < 0)
        return;

    const auto position = readPosition.get();
    const auto whole = (int) position;
    const auto fraction = position - whole;
    const auto& source = capture.getBuffer();

    for (int channel = 0; channel < glitchChannels; ++channel)
    {
        const auto here = (double) source.getSample (channel, whole);
        // Linear interpolation: position 100.25 takes 75 % of sample 100 and 25 % of sample 101.
        // The last sample of the measure has no successor and is held.
        const auto next = whole + 1 < captureLength ? (double) source.getSample (channel, whole + 1) : here;
        wetBuffer.setSample (channel, i, (float) (gain * (fraction * next + (1.0 - fraction) * here)));
    }
}

//==============================================================================
void GlitchProcessor::mixDryAndWet (juce::AudioBuffer<float>& block, int numWetSamples) noexcept
{
    const auto numSamples = block.getNumSamples();
    const auto dryGain = decibelsToGain (getEffectParameter (dryIndex).getUnitValue());

    // Ramping from the previous block's gain avoids a click when the level moves. The dry gain
    // works in place, so it has to be finished, and metered, before the wet signal is added.
    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        block.applyGainRamp (channel, 0, numSamples, previousDryGain, dryGain);

    previousDryGain = dryGain;
    meter (block, numSamples, dryLevels);

    if (numWetSamples == 0)
        return;

    const auto wetGain = decibelsToGain (getEffectParameter (wetIndex).getUnitValue());

    for (int channel = 0; channel < glitchChannels; ++channel)
        wetBuffer.applyGainRamp (channel, 0, numWetSamples, previousWetGain, wetGain);

    previousWetGain = wetGain;
    node.updateGains();
    node.applyGains (wetBuffer);
    // Metered after the pan gains, so the panel shows left and right as they are added to the
    // output.
    meter (wetBuffer, numWetSamples, wetLevels);

    for (int channel = 0; channel < juce::jmin (glitchChannels, block.getNumChannels()); ++channel)
        block.addFrom (channel, 0, wetBuffer, channel, 0, numWetSamples);
}

void GlitchProcessor::meter (const juce::AudioBuffer<float>& block, int numSamples, RelaxedAtomic<float> (&levels)[2]) noexcept
{
    const auto rate = shared->deviceSetup.sampleRate;
    // 480 samples at 48 kHz are 0.04 of the quarter second. Without a sample rate the share is 1
    // and the reading is simply the block's level.
    const auto share = rate > 0.0 ? (float) juce::jlimit (0.0, 1.0, numSamples / (meterSeconds * rate)) : 1.0f;

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto rms = channel < block.getNumChannels() && numSamples > 0 && ! block.hasBeenCleared()
                           ? block.getRMSLevel (channel, 0, numSamples) : 0.0f;
        // Rises at once and falls gradually: a louder block sets the reading to its RMS, while
        // silence after a reading of 1 leaves 0.96 at a share of 0.04.
        levels[channel] = (1.0f - share) * juce::jmax (rms, levels[channel].get()) + share * rms;
    }
}

void GlitchProcessor::endGlitch() noexcept
{
    // Only the running mark is cleared; the slice's bounds and position stay readable.
    chances.setActiveStep (-1);
}

void GlitchProcessor::clearSegment() noexcept
{
    endGlitch();
    readPosition = 0.0;
    segmentStart = 0;
    segmentEnd = 0;
    travelled = 0.0;
}

void GlitchProcessor::resetAfterBadInput() noexcept
{
    capture.clear();
    captureSnapshot.clear();
    wetBuffer.clear();
    filter.reset();
    clearSegment();
    // Both speeds go back together, because the glide relies on their having the same sign.
    playbackSpeed = 1.0f;
    startSpeed = 1.0f;
}

//==============================================================================
void GlitchProcessor::saveExtraState (juce::ValueTree tree)
{
    appendPluginState (filter, tree);
    chances.saveChances (tree);
}

void GlitchProcessor::restoreExtraState (juce::ValueTree tree)
{
    loadPluginState (filter, tree);
    chances.loadChances (tree);
    // These repeat the constructor's setup because restored values may lie outside the ranges: a
    // stored "Repeats" of 20 comes back as 16.
    configureRepeats();
    configurePitchShift();
    configureLength();
}

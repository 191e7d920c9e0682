#pragma once

#include "params/model/MidiParam.h"
#include "ui/widgets/MidiMonitor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The "Parameter" panel of one parameter: a two-thumb slider over the full range of the value
    object's current mode sets the part of it the parameter uses (its current range); "learn"
    maps the message picked in the MIDI monitor beside it to the parameter; the map view lists
    the parameter's mappings, and a click on one switches it between coarse and fine (green).

    The parameter is not owned and is held weakly: once it has gone the panel changes nothing and
    the map view shows no rows. Message thread; the map view paints from a copy of the mappings,
    so the audio thread may change them meanwhile.
*/
class ParameterEditor  : public juce::Component
{
public:
    explicit ParameterEditor (MidiParam* parameterToEdit);
    ~ParameterEditor() override;

    /** The parameter's mappings, one row of 22 pixels each. */
    class MidiMapUI  : public juce::Component
    {
    public:
        explicit MidiMapUI (MidiParam* parameterToShow);

        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent& e) override;

        static constexpr int rowHeight = 22;

    private:
        juce::WeakReference<MidiParam> parameter;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMapUI)
    };

    void resized() override;

    juce::Slider& getRangeSlider() noexcept         { return rangeSlider; }
    juce::TextButton& getLearnButton() noexcept     { return learnButton; }
    MidiMonitor& getMonitor() noexcept              { return monitor; }
    MidiMapUI& getMapView() noexcept                { return mapView; }

    /** What a thumb move does: the thumbs' proportions become the current range (limited so
        that some of it stays); only called while the mouse holds the slider.
    */
    void applyThumbs();

    /** Maps the monitor's picked message when it is a controller or note; anything else does nothing. */
    void learnPicked();

    static constexpr int defaultWidth = 420, defaultHeight = 400;

private:
    juce::WeakReference<MidiParam> parameter;
    juce::Slider rangeSlider { juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox };
    juce::TextButton learnButton { "learn" };
    MidiMonitor monitor;
    MidiMapUI mapView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterEditor)
};

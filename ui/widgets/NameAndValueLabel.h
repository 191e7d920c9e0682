#pragma once

#include "ui/widgets/ParameterValueWatch.h"

#include <juce_audio_processors/juce_audio_processors.h>

class VL_Slider;

/**
    The caption of a parameter slider: it shows the slider's name and, while the slider is held
    and for one second after each change of the slider's parameter, the value as musical text
    ("1/8 trip", "2.5 kHz", "Db4").
    Labels at least 1.5 times as high as wide draw their text rotated to read upwards, unless the
    slider asks for horizontal text.

    Clicks pass through to the slider; the slider opens the label's editor itself. Message thread.
*/
class NameAndValueLabel  : public juce::Label,
                           private juce::Timer
{
public:
    NameAndValueLabel (VL_Slider* slider, const juce::String& labelName, const juce::String& text);
    ~NameAndValueLabel() override;

    /** Stores the name text shown between values and names the component. */
    void setName (const juce::String& newName) override;
    juce::String getNameText() const                    { return nameText; }

    /** Writes the parameter's current value as text and keeps it for a second. */
    void showValue();

    /** Opens the text editor on the given text, within the given bounds of the slider, in a
        font that fits the text there (`fontToFit`; the slider's label band is often lower than
        the font).
    */
    void editValue (const juce::String& valueText, juce::Rectangle<int> editBounds);

    /** The text the editor was last opened with. */
    juce::String getOfferedText() const                 { return offeredText; }

    /** A number with the decimals the label shows it with: whole numbers and values beyond
        10 without decimals, values beyond 1 with one, others with two.
    */
    static juce::String numberText (double value);

    /** True while the label shows a value rather than the name. */
    bool isShowingValue() const noexcept                { return isTimerRunning(); }

    VL_Slider* getSlider() const noexcept               { return slider; }

    /** The value text for a value in a parameter's units: `format` is the parameter's display
        format ("1/", "1:", ":1" or empty), `quantiseKind` its value object's beat quantisation
        and `fullRange` its full range, which tells a pitch from a transposition.
    */
    static juce::String formatValue (double value, juce::String format, juce::String units,
                                     int quantiseKind, juce::Range<float> fullRange);

    void paint (juce::Graphics& g) override;

    /** The room the text leaves at either side: a name a little wider than the knob beneath
        may use the whole label.
    */
    static constexpr int textInset = 1;



    /** Kept for the slider; not used by the label. */
    juce::int32 spareIndex = -1;

    /** Kept for the slider, which writes the name text into the label only while it is below 1. */
    float spareAmount = 0.0f;

    /** The height of a plain label's font, the framework's default. */
    static constexpr float plainFontHeight = 14.0f;

    /** A tall label's font is at most this high. */
    static constexpr float tallFontHeight = 15.0f;

    /** How long a value stays before the name comes back. */
    static constexpr int valueShownMs = 1000;

protected:
    juce::TextEditor* createEditorComponent() override;

    /** After the listeners have taken the typed text, the label shows the value now in effect
        for a second and then the name, whatever was typed.
    */
    void editorAboutToBeHidden (juce::TextEditor* editor) override;

private:
    void timerCallback() override;
    void paintTall (juce::Graphics& g, juce::Colour colour);
    void paintNormal (juce::Graphics& g, juce::Colour colour);

    VL_Slider* const slider;
    juce::String nameText;
    juce::String offeredText;
    std::unique_ptr<ParameterValueWatch> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NameAndValueLabel)
};

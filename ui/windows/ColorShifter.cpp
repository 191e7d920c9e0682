#include "ui/windows/ColorShifter.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"

namespace
{
    // The ranges the sliders offer: dark to mid brightness, and the saturations and contrasts
    // the palette derivation uses.
    constexpr double highestContrast = 0.25;
    constexpr double highestSaturation = 0.33;
    constexpr double lowestBrightness = 0.05, highestBrightness = 0.65, brightnessMidPoint = 0.25;

    // Gap round the sliders inside the panel's frame.
    constexpr int inset = 4;

    // The hue strip under the hue slider: indent from each side, distance from the bottom, height.
    constexpr int hueStripIndent = 10, hueStripRise = 14, hueStripHeight = 4;
    constexpr float hueStopSpacing = 0.1f;

    constexpr float captionFontHeight = 12.0f;
    constexpr float captionOffset = 2.0f;
}

ColorShifter::ColorShifter (juce::Colour initialColour)
    : pressBeforeOpening (juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownTime())
{
    setUpSlider (hueSlider);
    hueSlider.setRange (0.0, 1.0);
    hueSlider.setValue (initialColour.getHue(), juce::dontSendNotification);

    // The contrast is carried over from the palette as it is: the slider stays hidden.
    const auto& sheet = getLookAndFeel();
    setUpSlider (contrastSlider);
    contrastSlider.setRange (0.0, highestContrast);
    contrastSlider.setValue (sheet.findColour (StyleSheet::schemePanelId).getSaturation()
                               - sheet.findColour (StyleSheet::schemeBackgroundId).getSaturation(),
                             juce::dontSendNotification);

    setUpSlider (saturationSlider);
    saturationSlider.setRange (0.0, highestSaturation);
    saturationSlider.setValue (initialColour.getSaturation(), juce::dontSendNotification);

    setUpSlider (brightnessSlider);
    brightnessSlider.setRange (lowestBrightness, highestBrightness);
    brightnessSlider.setSkewFactorFromMidPoint (brightnessMidPoint);
    brightnessSlider.setValue (initialColour.getBrightness(), juce::dontSendNotification);

    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::focusContainer);
    addMouseListener (this, true);

    startTimer (focusCheckIntervalMs);
}

ColorShifter::~ColorShifter()
{
    stopTimer();
    removeMouseListener (this);
}

void ColorShifter::setUpSlider (juce::Slider& slider)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.addListener (this);
    addAndMakeVisible (slider);
}

//==============================================================================
void ColorShifter::applyColours()
{
    const auto hue = (float) hueSlider.getValue();
    const auto saturation = (float) saturationSlider.getValue();
    const auto contrast = (float) contrastSlider.getValue();
    const auto brightness = (float) brightnessSlider.getValue();

    const juce::Colour seed (hue, 1.0f, brightness, (juce::uint8) 255);
    repaint();

    auto* sheet = dynamic_cast<StyleSheet*> (&getLookAndFeel());

    if (sheet == nullptr)
        return;

    sheet->setSeedColour (seed, saturation, contrast);
    getTopLevelComponent()->sendLookAndFeelChange();
}

void ColorShifter::sliderValueChanged (juce::Slider*)
{
    applyColours();
}

void ColorShifter::mouseDrag (const juce::MouseEvent&)
{
    applyColours();
}

//==============================================================================
void ColorShifter::resized()
{
    const auto rowHeight = (float) (getHeight() - 2 * inset) / 3.0f;
    const auto w = getWidth() - 2 * inset;
    const auto h = (int) rowHeight;

    hueSlider.setBounds (inset, inset, w, h);
    saturationSlider.setBounds (inset, (int) (rowHeight + (float) inset), w, h);
    brightnessSlider.setBounds (inset, (int) (2.0f * rowHeight + (float) inset), w, h);
    contrastSlider.setVisible (false);

    repaint();
}

void ColorShifter::paintHueStrip (juce::Graphics& g)
{
    juce::ColourGradient strip (juce::Colours::red, 0.0f, 0.0f, juce::Colours::red, (float) getWidth(), 0.0f, false);

    for (int i = 1; (float) i * hueStopSpacing < 1.0f - hueStopSpacing / 2.0f; ++i)
    {
        const auto p = (float) i * hueStopSpacing;
        strip.addColour (p, juce::Colours::red.withRotatedHue (p));
    }

    g.setGradientFill (strip);
    g.fillRect (hueSlider.getX() + hueStripIndent, hueSlider.getBottom() - hueStripRise,
                hueSlider.getWidth() - 2 * hueStripIndent, hueStripHeight);
}

void ColorShifter::paint (juce::Graphics& g)
{
    paintHueStrip (g);

    g.setColour (findColour (StyleSheet::schemeTextId));
    const auto font = readableFont (juce::Font (captionFontHeight, juce::Font::italic), *this);
    g.setFont (font);

    const std::pair<juce::Slider*, const char*> captions[] = { { &saturationSlider, "Saturation" },
                                                               { &brightnessSlider, "Brightness" },
                                                               { &hueSlider, "Color" } };

    for (const auto& [slider, caption] : captions)
        g.drawText (caption, juce::Rectangle<float> ((float) slider->getX(), (float) slider->getY() + captionOffset,
                                                     (float) slider->getWidth(), font.getHeight()),
                    juce::Justification::centred, true);

    drawInsetFrame (g, *this);
}

//==============================================================================
void ColorShifter::focusGained (FocusChangeType)
{
    hasHadFocus = true;
}

void ColorShifter::focusOfChildComponentChanged (FocusChangeType)
{
    hasHadFocus = hasHadFocus || hasKeyboardFocus (true);
}

void ColorShifter::timerCallback()
{
    if (hasKeyboardFocus (true) || (getParentComponent() != nullptr && waitsForFocus()))
        return;

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (parent->getIndexOfChildComponent (this));

    delete this;
}

bool ColorShifter::waitsForFocus()
{
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();

    // Chosen from a menu with the mouse, the panel opens while the menu's window holds the
    // window system's focus; when the program's window gets it back, the framework hands it to
    // the component that had it before the menu. A focus that went elsewhere without a press
    // since the panel opened went there that way: in its first moments the panel takes it back.
    // The press times are the window system's event times, which run ahead of the local clock
    // by a few milliseconds: a press is new when its time differs from the last one before.
    const auto pressedSinceOpening = juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownTime() != pressBeforeOpening;

    if (++ticksOpen <= focusWaitTicks && ! pressedSinceOpening)
    {
        grabKeyboardFocus();
        return true;
    }

    // While another program has the focus, the focus the panel had comes back with its window.
    return hasHadFocus && focused == nullptr;
}

/*
 * Edits one plug-in's automations by redirecting a fixed set of sliders instead of rebuilding
 * them. A new selection in the list arrives as a change message; updateFromSelection then hands
 * the automator's value objects to the placeholders, its target to the base slider and its
 * generator to the graph. The bound flag records that such pointers are held, and both the timer
 * and paint check it with the weak plug-in reference to let go once the plug-in is gone.
 */
#include "ui/params/AutomationControl.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "plugin/frame/InternalPlugin.h"

namespace
{
    // An interval of 0 makes the range continuous and a skew factor of 1 makes it linear. Only
    // baseParam keeps this range; setUpPlaceholders gives the other four their own.
    const juce::NormalisableRange<float> placeholderRange { 0.0f, 1.0f, 0.0f, 1.0f };

    // The panel turns its colours a little further than a plain panel.
    constexpr float panelSaturationFactor = 1.05f;
    constexpr float panelHueOffset = -0.1f;

    // Names shown on a control are cut to what a small control shows.
    constexpr int shownNameLength = 10;

    // How often the panel looks whether its plug-in is still there.
    constexpr int pluginCheckIntervalMs = 20;

    // A panel taller than this share of its width shrinks to it.
    constexpr double largestAspect = 0.66;

    // Smaller layouts leave the children where they are.
    constexpr int smallestLayout = 30;

    // graphLeft is edge plus stripThickness, 4 + 13 = 17, so the range strip to the left of the
    // graph starts exactly at the edge.
    constexpr int edge = 4, graphLeft = 17, stripThickness = 13, graphWidthLoss = 18, graphHeightLoss = 21;
    constexpr int listMargin = 8;
    constexpr int rowsOfSliders = 6;

    const juce::String degrees = juce::String::fromUTF8 ("\xc2\xb0");
}

AutomationControl::AutomationControl()
    : baseParam ("Base", placeholderRange),
      frequencyParam ("Freq", placeholderRange),
      skewParam ("Skew", placeholderRange),
      phaseParam ("Phase", placeholderRange),
      rangeParam ("Range", placeholderRange)
{
    setName ("Automation");
    copyAllExplicitColoursTo (graph);
    graph.waveformBox.setVisible (true);
    setUpPlaceholders();

    addAndMakeVisible (graph);
    addAndMakeVisible (list);
    graph.xParam = &frequencyParam;
    graph.yParam = &rangeParam;

    list.addChangeListener (this);
    graph.waveformBox.addChangeListener (this);

    saturationFactor = panelSaturationFactor;
    hueOffset = panelHueOffset;
    setSize (defaultWidth, defaultHeight);
}

// The graph and the list are members and outlive this body, so the panel leaves their listener
// lists while it is still whole.
AutomationControl::~AutomationControl()
{
    stopTimer();
    graph.waveformBox.removeChangeListener (this);
    list.removeChangeListener (this);
}

// The member initialisers have already tied each slider to its placeholder; this adds captions,
// units and ranges. The base slider gets only a caption, since a selection replaces its parameter
// altogether.
void AutomationControl::setUpPlaceholders()
{
    const auto caption = [this] (VL_Slider& slider, const juce::String& text)
    {
        addAndMakeVisible (slider);
        slider.setName (text);
        slider.updateNameLabel();
    };

    // The strips beside and under the graph are thinner than a bar may be: they are faders.
    rangeSlider.sliderStyle = juce::Slider::LinearVertical;
    frequencySlider.sliderStyle = juce::Slider::LinearHorizontal;

    caption (rangeSlider, "%");
    rangeParam.setRange (0.0f, 100.0f);
    rangeParam.setUnits ("%");

    caption (frequencySlider, "Freq");
    const auto freeRate = ParameterAutomator::freeRateRange();
    // One parameter serves two ways of giving a rate: the plain range is the free rate in Hz, the
    // mode range applies to Beat mode. Both come from ParameterAutomator, so the limits are kept
    // in one place.
    frequencyParam.setUnits ("Hz");
    frequencyParam.setRange (freeRate.start, freeRate.end);
    frequencyParam.setModeRange (ValueModeKind::Beat, ParameterAutomator::periodRange());
    frequencyParam.setBeatQuantisation (ParameterAutomator::noteLengthQuantisation);

    caption (baseSlider, "Value");

    // Skew and phase rest at 0, the middle of their ranges. Their captions name them, and show
    // the value while a bar is dragged.
    caption (skewSlider, "Skew");
    skewParam.setRange (-100.0f, 100.0f);
    skewParam.setUnits ("%");
    skewParam.setDefaultValue (0.0f);

    caption (phaseSlider, "Phase");
    phaseParam.setRange (-180.0f, 180.0f);
    phaseParam.setUnits (degrees);
    phaseParam.setDefaultValue (0.0f);
}

//==============================================================================
void AutomationControl::setPlugin (InternalPlugin* newPlugin)
{
    // The list must change over first, because updateFromSelection asks it for the selected
    // automator.
    list.setPlugin (newPlugin);
    plugin = newPlugin;
    updateFromSelection();

    if (newPlugin != nullptr)
        startTimer (pluginCheckIntervalMs);
    else
        stopTimer();
}

void AutomationControl::updateFromSelection()
{
    // The plug-in is checked here because the list keeps its rows and selection when it is given a
    // null plug-in; without the check, setPlugin (nullptr) would bind the old automator again.
    auto* automator = plugin.get() != nullptr ? list.getSelectedAutomator() : nullptr;

    if (automator == nullptr || automator->getTarget() == nullptr)
    {
        unbind();
        return;
    }

    currentBaseParam = automator->getTarget();
    baseSlider.setParameter (currentBaseParam);
    baseSlider.setName (currentBaseParam->getName (shownNameLength));
    baseSlider.updateNameLabel();

    // Going from one automator to another needs no unbind() in between: each call puts the new
    // object in the place of the old one.
    bindSettings (automator);
    graph.setGenerator (&automator->getGenerator());
    graph.refreshWaveform();
    graph.xParam = &frequencyParam;
    graph.yParam = &rangeParam;
    bound = true;
    resized();
}

void AutomationControl::bindSettings (ParameterAutomator* automator)
{
    const auto bind = [] (MidiParam& placeholder, VL_Slider& slider, ParameterValueObject* object)
    {
        // The slider keeps the same parameter and only the value object behind it changes, so the
        // slider has to be told to read it again.
        placeholder.setValueObject (object);
        slider.refreshFromParam();
        slider.repaint();
    };

    bind (rangeParam, rangeSlider, automator != nullptr ? &automator->getRange() : nullptr);
    bind (frequencyParam, frequencySlider, automator != nullptr ? &automator->getRate() : nullptr);
    bind (skewParam, skewSlider, automator != nullptr ? &automator->getSkew() : nullptr);
    bind (phaseParam, phaseSlider, automator != nullptr ? &automator->getPhase() : nullptr);
}

void AutomationControl::unbind()
{
    currentBaseParam = &baseParam;

    // The automated parameter belongs to the plug-in: the base slider lets go of it too.
    if (baseSlider.getMidiParam() != &baseParam)
    {
        baseSlider.setParameter (&baseParam);
        baseSlider.setName ("Value");
        baseSlider.updateNameLabel();
    }

    // Skipped when nothing is bound, so repeated calls without a selection do not repaint the four
    // sliders.
    if (bound)
        bindSettings (nullptr);

    graph.setGenerator (nullptr);
    graph.xParam = nullptr;
    graph.yParam = nullptr;
    bound = false;
}

bool AutomationControl::unbindIfPluginGone()
{
    if (! bound || plugin.get() != nullptr)
        return false;

    unbind();
    return true;
}

void AutomationControl::timerCallback()
{
    if (unbindIfPluginGone())
        stopTimer();
}

//==============================================================================
juce::String AutomationControl::getTooltip()
{
    return "Automation Control\nAutomate this parameter";
}

void AutomationControl::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &graph.waveformBox)
    {
        auto* automator = plugin.get() != nullptr ? list.getSelectedAutomator() : nullptr;
        const auto shape = graph.waveformBox.getSelectedIndex();

        // An index outside 0 to numLfoShapes - 1 is dropped, so the generator keeps its shape.
        if (automator != nullptr && juce::isPositiveAndBelow (shape, numLfoShapes))
            automator->getGenerator().setShape (shape);
    }
    else if (dynamic_cast<AutomationList*> (source) != nullptr)
    {
        // The message carries no details; the selection is read afresh, so several changes merged
        // into one message end in the same state.
        updateFromSelection();
    }
}

void AutomationControl::resized()
{
    const auto w = getWidth(), h = getHeight();

    if (h > (int) (w * largestAspect))
    {
        // setSize calls resized() again, and that nested call does the layout. It cannot recurse
        // further, as the new height equals the limit: 620 by 500 becomes 620 by 409.
        setSize (w, (int) (w * largestAspect));
        return;
    }

    const auto m = juce::jmin (h - 2 * edge, w - 2 * edge);
    const auto d = w / 2 - edge;

    if (m < smallestLayout || d < smallestLayout)
        return;

    graph.setBounds (graphLeft, edge, d - graphWidthLoss, 2 * h / 3 - graphHeightLoss);
    frequencySlider.setBounds (graph.getX(), graph.getBottom(), graph.getWidth(), stripThickness);
    rangeSlider.setBounds (graph.getX() - stripThickness, graph.getY(), stripThickness, graph.getHeight());

    // At 620 by 320, m is 312 and a row is 52 high: the base slider spans 213 to 265, and skew and
    // phase share the row from 265 to 317.
    const auto e = m / rowsOfSliders;
    baseSlider.setBounds (edge, frequencySlider.getBottom() + edge, d - edge, e);
    skewSlider.setBounds (edge, baseSlider.getBottom(), (int) ((d - edge) * 0.5), e);
    phaseSlider.setBounds (skewSlider.getRight(), skewSlider.getY(), skewSlider.getWidth(), e);

    const auto listX = graph.getRight() + edge;
    list.setBounds (listX, edge, w - listX - listMargin, h - listMargin);
}

void AutomationControl::paint (juce::Graphics& g)
{
    // A component paints before its children, so the sliders and the graph are unbound before they
    // draw. The list likewise gets the shifted colours in time for its own paint.
    unbindIfPluginGone();
    updateShiftedColours();
    copyAllExplicitColoursTo (list);

    if (drawBackground)
        drawPanelBox (g, getLocalBounds().toFloat(), findColour (StyleSheet::schemePanelId));
}

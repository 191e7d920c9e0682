#include "base/style/StyleSheet.h"
#include "base/style/DrawingHelpers.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace
{
    // Seeds are darkened to this brightness so that a new or reset scheme starts dark.
    constexpr float resetSeedBrightness = 0.1f;

    // The accent is half-way to gold, so every scheme keeps a warm highlight.
    const juce::Colour accentBlend { 0xffffd700 };

    // Links: a pale lavender, pulled 30 % towards the text colour.
    const juce::Colour linkBase { 0xffaaaaee };

    const juce::Colour transparent { 0x00000000 };

    juce::Colour darkenedSeedFrom (juce::Colour colour)
    {
        return juce::Colour (colour.getHue(), colour.getSaturation(), resetSeedBrightness, (juce::uint8) 255);
    }

    float finiteOr (float value, float fallback) noexcept
    {
        return std::isfinite (value) ? value : fallback;
    }
}

//==============================================================================
juce::Colour StyleSheet::getDefaultSeed()   { return darkenedSeedFrom (juce::Colours::skyblue); }
juce::Colour StyleSheet::getGoldSeed()      { return darkenedSeedFrom (juce::Colours::gold); }

StyleSheet::StyleSheet()
    : icons (fonts->regular)
{
    setSeedColour (getDefaultSeed(), defaultSaturation, defaultContrast);
    setDefaultSansSerifTypeface (fonts->regular);
}

StyleSheet::~StyleSheet() = default;

StyleSheet& StyleSheet::getInstalled()
{
    if (auto* installed = dynamic_cast<StyleSheet*> (&juce::LookAndFeel::getDefaultLookAndFeel()))
        return *installed;

    auto* sheet = new StyleSheet();
    juce::LookAndFeel::setDefaultLookAndFeel (sheet);
    return *sheet;
}

//==============================================================================
void StyleSheet::setSeedColour (juce::Colour newSeed, float newSaturation, float newContrast)
{
    saturation = finiteOr (newSaturation, defaultSaturation);
    contrast = finiteOr (newContrast, defaultContrast);

    // A stored transparent seed must not turn the whole interface transparent.
    seed = newSeed.withAlpha ((juce::uint8) 255);

    derivePalette();
    setSchemeColours();
    icons.createIcons ({ text, background, raised, accent });
    applyFrameworkColours();
}

void StyleSheet::derivePalette()
{
    const auto hue = seed.getHue();
    const auto seedSaturation = seed.getSaturation();
    const auto seedBrightness = seed.getBrightness();
    const auto alpha = seed.getAlpha();

    const auto rebuilt = [&] (float s, float v) { return juce::Colour (hue, s, v, alpha); };

    isLight = seedBrightness >= 0.5f;

    // Panels stay within a band of brightness however dark or light the seed is.
    const auto b = juce::jlimit (0.1f, 0.7f, seedBrightness);
    const auto satA = juce::jlimit (0.05f, 0.25f, saturation);
    seedTint = rebuilt (satA, seedBrightness);

    // Brighter schemes are less saturated.
    const auto sat2 = (float) juce::jmin (0.25 - 0.2 * (double) b, (double) satA);

    background = rebuilt (sat2, seedBrightness);
    deepBackground = background.withMultipliedBrightness (isLight ? 1.1f : 0.25f);
    panel = rebuilt (seedSaturation, b + 0.1f).withSaturation (sat2);
    raised = rebuilt (seedSaturation, b + 0.3f).withSaturation (sat2);

    // Dark text on light seeds, light text on dark seeds.
    const auto textBrightness = isLight ? juce::jlimit (0.0f, 0.5f, b - 0.66f)
                                        : juce::jlimit (0.75f, 1.0f, b + 0.66f);

    const auto textBase = rebuilt (seedSaturation, textBrightness);
    outline = textBase.withSaturation (juce::jmin (1.0f, (sat2 * 1.1f) * textBase.getSaturation()));
    text = textBase.withSaturation (0.05f);
    dimText = text.withAlpha ((juce::uint8) 204);

    const auto accentSaturation = juce::jlimit (0.0f, 1.0f, sat2 + contrast);
    accent = raised.withRotatedHue (0.5f)
                   .withSaturation (accentSaturation)
                   .withBrightness (0.5f)
                   .interpolatedWith (accentBlend, 0.5f);

    textAccentMix = text.interpolatedWith (accent, 0.5f);
    accentTextMix = text.interpolatedWith (accent, 0.75f);
}

void StyleSheet::setSchemeColours()
{
    setColour (schemeSeedId, seed);
    setColour (schemeSeedTintId, seedTint);

    setColour (schemeBackgroundId, background);
    setColour (schemePanelId, panel);
    setColour (schemeRaisedId, raised);
    setColour (schemeOutlineId, outline);
    setColour (schemeAccentId, accent);
    setColour (schemeTextId, text);
    setColour (schemeSoftTextId, text.withBrightness (0.75f));
    setColour (schemeDimTextId, dimText);
    setColour (schemeTextAccentMixId, textAccentMix);
    setColour (schemeAccentTextMixId, accentTextMix);
    setColour (schemeWhiteId, juce::Colours::white);
    setColour (schemeLinkId, linkBase.interpolatedWith (text, 0.3f));
    setColour (schemeDeepBackgroundId, deepBackground);

    setColour (schemeRedId, juce::Colour (0xffff0000));
    setColour (schemeGreenId, juce::Colour (0xff008000));
    setColour (schemeBlueId, juce::Colour (0xff0000ff));
    setColour (schemeGreyId, juce::Colour (0xff808080));
    setColour (schemeYellowId, juce::Colour (0xffffff00));
    setColour (schemeLightBlueId, juce::Colour (0xffadd8e6));
    setColour (schemeOrangeRedId, juce::Colour (0xffff4500));

    const auto a = findColour (schemeAccentId);
    setColour (schemeAccentShadeId, isLight ? a.withMultipliedBrightness (1.5f).withSaturation (0.2f)
                                            : a.withMultipliedBrightness (0.33f).withSaturation (0.6f));
    setColour (schemeAccentContrastId, a.interpolatedWith (isLight ? juce::Colours::black : juce::Colours::white, 0.55f));
    setColour (schemePanelShadowId, panel.darker (0.4f));
}

//==============================================================================
void StyleSheet::applyFrameworkColours()
{
    // Entries built from a scheme id read it back, so a value set on the style sheet is followed.
    const auto schemeAccent = findColour (schemeAccentId);
    const auto schemeText = findColour (schemeTextId);
    const auto schemeRaised = findColour (schemeRaisedId);
    const auto schemeBackground = findColour (schemeBackgroundId);
    const auto textBright = text.brighter (0.4f);
    const auto softened = [] (juce::Colour c) { return c.darker (0.4f).withAlpha ((juce::uint8) 217); };

    setColour (juce::ResizableWindow::backgroundColourId, raised);
    setColour (juce::DocumentWindow::textColourId, text);
    setColour (juce::FileSearchPathListComponent::backgroundColourId, raised);

    setColour (juce::AlertWindow::backgroundColourId, background);
    setColour (juce::AlertWindow::textColourId, text);
    setColour (juce::AlertWindow::outlineColourId, raised);
    setColour (juce::ProgressBar::backgroundColourId, background);
    setColour (juce::CaretComponent::caretColourId, text);

    setColour (juce::TextEditor::backgroundColourId, background);
    setColour (juce::TextEditor::textColourId, text);
    setColour (juce::TextEditor::highlightColourId, text.withAlpha ((juce::uint8) 102));
    setColour (juce::TextEditor::highlightedTextColourId, text);
    setColour (juce::TextEditor::outlineColourId, raised);
    setColour (juce::TextEditor::focusedOutlineColourId, outline);

    setColour (juce::ListBox::backgroundColourId, deepBackground);
    setColour (juce::ListBox::outlineColourId, outline);
    setColour (juce::ListBox::textColourId, text);
    setColour (juce::FileChooserDialogBox::titleTextColourId, text);

    setColour (juce::TreeView::backgroundColourId, panel);
    setColour (juce::TreeView::oddItemsColourId, panel.withRotatedHue (0.02f));
    setColour (juce::TreeView::evenItemsColourId, panel.withRotatedHue (-0.02f));
    setColour (juce::TreeView::selectedItemBackgroundColourId, raised);
    setColour (juce::DirectoryContentsDisplayComponent::textColourId, text.withBrightness (0.8f));
    setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, panel);

    setColour (juce::ScrollBar::backgroundColourId, transparent);
    setColour (juce::ScrollBar::thumbColourId, raised);
    setColour (juce::ScrollBar::trackColourId, transparent);

    setColour (juce::ComboBox::backgroundColourId, deepBackground);
    setColour (juce::ComboBox::textColourId, text.withBrightness (0.8f));
    setColour (juce::ComboBox::outlineColourId, outline);
    setColour (juce::ComboBox::buttonColourId, outline);
    setColour (juce::ComboBox::arrowColourId, schemeRaised);

    setColour (juce::TabbedButtonBar::frontTextColourId, schemeAccent);
    setColour (juce::TabbedButtonBar::frontOutlineColourId, panel.withMultipliedBrightness (1.3f));
    setColour (juce::TabbedButtonBar::tabTextColourId, schemeText);
    setColour (juce::TabbedButtonBar::tabOutlineColourId, panel);
    setColour (juce::TabbedComponent::backgroundColourId, transparent);
    setColour (juce::TabbedComponent::outlineColourId, transparent);

    setColour (juce::Label::backgroundColourId, background);
    setColour (juce::Label::textColourId, text);
    setColour (juce::Label::outlineColourId, transparent);

    setColour (juce::PopupMenu::backgroundColourId, transparent);
    setColour (juce::PopupMenu::textColourId, text);
    setColour (juce::PopupMenu::headerTextColourId, textBright);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, outline.withAlpha ((juce::uint8) 128));
    setColour (juce::PopupMenu::highlightedTextColourId, textBright);

    setColour (juce::Slider::rotarySliderOutlineColourId, panel.brighter (0.4f));
    setColour (juce::Slider::rotarySliderFillColourId, panel.brighter (0.4f));
    setColour (juce::Slider::thumbColourId, schemeBackground.withBrightness (0.8f));
    setColour (juce::Slider::trackColourId, schemeBackground.withBrightness (0.66f));
    setColour (juce::Slider::textBoxBackgroundColourId, softened (schemeBackground));
    setColour (juce::Slider::textBoxTextColourId, softened (schemeText));
    setColour (juce::Slider::textBoxHighlightColourId, softened (schemeText));
    setColour (juce::Slider::textBoxOutlineColourId, softened (schemeRaised));

    setColour (juce::TextButton::buttonColourId, raised.withAlpha ((juce::uint8) 84));
    setColour (juce::TextButton::buttonOnColourId, raised.withAlpha ((juce::uint8) 168));
    setColour (juce::TextButton::textColourOffId, text);
    setColour (juce::TextButton::textColourOnId, text);

    setColour (juce::MidiKeyboardComponent::whiteNoteColourId, schemeRaised.withBrightness (0.75f));
    setColour (juce::MidiKeyboardComponent::blackNoteColourId, schemeRaised.withBrightness (0.1f));
    setColour (juce::MidiKeyboardComponent::shadowColourId, deepBackground.withAlpha ((juce::uint8) 128));
    setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, deepBackground.withAlpha ((juce::uint8) 128));
    setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, schemeAccent);
    setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, schemeAccent.withAlpha ((juce::uint8) 168));
    setColour (juce::KeyboardComponentBase::upDownButtonBackgroundColourId, panel);
    setColour (juce::KeyboardComponentBase::upDownButtonArrowColourId, schemeText);

    setColour (juce::TooltipWindow::backgroundColourId, background);
    setColour (juce::TooltipWindow::outlineColourId, text);
    setColour (juce::TooltipWindow::textColourId, text);

    setColour (juce::HyperlinkButton::textColourId, findColour (schemeLinkId));
}

//==============================================================================
juce::Typeface::Ptr StyleSheet::getTypefaceForFont (const juce::Font& font)
{
    return font.isItalic() ? fonts->italic : fonts->regular;
}

int StyleSheet::getDefaultScrollbarWidth()
{
    return 10;
}

juce::Font StyleSheet::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    return readableFont (juce::Font (juce::jmin ((float) buttonHeight * 0.7f, 16.0f)), button);
}

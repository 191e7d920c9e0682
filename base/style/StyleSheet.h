#pragma once

#include "base/style/IconSet.h"
#include "base/style/StyleSheetFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The program's one look-and-feel.

    It derives the whole palette from a seed colour, a saturation and a contrast, and publishes
    it twice: as the program's own colour ids (ColourIds, which the program's widgets ask for)
    and as values of the framework's standard colour ids, so that stock framework components
    match. It sets every text in the two embedded typefaces and owns the icon set, which is
    rebuilt with every palette.

    One instance is installed as the framework's default look-and-feel; components find it there
    and never hold one of their own. All of it is used on the message thread.
*/
class StyleSheet  : public juce::LookAndFeel_V4,
                    public juce::DeletedAtShutdown
{
public:
    /** The program's own colour ids. Ids between them that are not listed hold no value. */
    enum ColourIds
    {
        schemeBackgroundId      = 10000,
        schemePanelId           = 10001,
        schemeOutlineId         = 10002,
        schemeAccentId          = 10005,
        schemeTextId            = 10006,
        schemeSoftTextId        = 10007,
        schemeDimTextId         = 10008,
        schemeTextAccentMixId   = 10009,
        schemeAccentTextMixId   = 10010,
        schemePanelShadowId     = 10017,
        schemeRaisedId          = 10020,
        schemeSeedTintId        = 10021,
        schemeSeedId            = 10022,
        schemeLinkId            = 10023,
        schemeRedId             = 10024,
        schemeGreenId           = 10025,
        schemeBlueId            = 10026,
        schemeGreyId            = 10027,
        schemeYellowId          = 10028,
        schemeLightBlueId       = 10029,
        schemeOrangeRedId       = 10030,
        schemeAccentShadeId     = 10031,
        schemeAccentContrastId  = 10032,
        schemeWhiteId           = 10033,
        schemeDeepBackgroundId  = 10034
    };

    /** Defaults of a new style sheet and of any setting that is not a finite number. */
    static constexpr float defaultSaturation = 1.0f;
    static constexpr float defaultContrast = 0.0f;

    /** The seed of a new style sheet: sky blue's hue and saturation, darkened to 0.1. */
    static juce::Colour getDefaultSeed();

    /** The seed the audio processor resets to when an editor opens: gold's hue and saturation at 0.1. */
    static juce::Colour getGoldSeed();

    StyleSheet();
    ~StyleSheet() override;

    /** The framework's default look-and-feel as the style sheet. When the default is not a style
        sheet yet (code running before the shared application data exists), a new one is created
        and made the default first; like every DeletedAtShutdown object it is deleted at shutdown.
    */
    static StyleSheet& getInstalled();

    /** Derives the palette from the three settings, sets the program's colour ids, rebuilds the
        icons and sets the framework's colour ids. Every value is accepted: the settings are
        clamped, a non-finite saturation or contrast counts as its default, and the seed is
        taken as opaque. Callers repaint afterwards.
    */
    void setSeedColour (juce::Colour newSeed, float newSaturation, float newContrast);

    /** Sets the framework's standard colour ids from the current palette. */
    void applyFrameworkColours();

    /** The icon at a position 0 to 82 (see IconSet::IconId), or nullptr for any other. */
    juce::DrawablePath* getIcon (int position) noexcept                { return icons.getIcon (position); }

    IconSet& getIcons() noexcept                                       { return icons; }

    /** The typefaces shared by every style sheet. */
    const StyleSheetFonts& getFonts() const noexcept                   { return *fonts; }

    //==============================================================================
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    int getDefaultScrollbarWidth() override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    //==============================================================================
    // Sliders (StyleSheetSliders.cpp): the program's own slider paints its knobs, so rotary
    // sliders draw nothing here; linear ones are the framework's but for the two-value range bar.
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

    //==============================================================================
    // Buttons, labels and text editors (StyleSheetButtons.cpp).
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;
    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool isHighlighted, bool isDown) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

    /** Whether a label of this name and text shows its text masked: a password label's text is
        masked unless it is one of the login form's placeholders.
    */
    static bool masksLabelText (const juce::String& labelName, const juce::String& text);

    //==============================================================================
    // Alert windows (StyleSheetAlerts.cpp): the icon stands whole inside the box's icon column.
    int getAlertBoxWindowFlags() override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;

    //==============================================================================
    // Combo boxes, menus, trees, tables, tabs, scrollbars and window frames (StyleSheetMenus.cpp).
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& sectionName) override;
    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour backgroundColour,
                                   bool isOpen, bool isMouseOver) override;
    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void drawResizableFrame (juce::Graphics&, int w, int h, const juce::BorderSize<int>&) override;

    /** The title bar's buttons, their icons as high as most of the bar (TitleBarButton). */
    juce::Button* createDocumentWindowButton (int buttonType) override;

    /** The title a table column shows for its name: first letter capitalised, "User_Name" as "User". */
    static juce::String tableColumnTitle (const juce::String& columnName);

    /** The last settings given to setSeedColour (non-finite ones replaced by the defaults). */
    float contrast = 0.0f;
    float saturation = 0.0f;

private:
    void derivePalette();
    void setSchemeColours();

    juce::SharedResourcePointer<StyleSheetFonts> fonts;
    IconSet icons;

    juce::Colour seed;
    juce::Colour background, deepBackground, panel, raised, outline, accent,
                 text, dimText, textAccentMix, accentTextMix;

    // Derived with the palette and published as colour ids; kept here to set them in one place.
    juce::Colour seedTint;
    bool isLight = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StyleSheet)
};

/*
 * Tests the plugin's root editor: the size it opens at, its resize limits, the settings it applies
 * and stores, and the texts it draws. The layout keeps its design size and is fitted to the window
 * by a transform, so many checks compare the editor's size with an unchanged layout. An editor
 * reads the settings when it is made and writes them when it is destroyed, which is why several
 * tests destroy one before looking at the store. Those settings are shared, so the fixture resets
 * some of them before each test.
 */
#include "EditorFixture.h"

#include "ui/editor/AP_Editor.h"
#include "ui/deck/QuorlaneEditor.h"
#include "ui/windows/ColorShifter.h"
#include "base/style/StyleSheet.h"
#include "support/DrawnTextCheck.h"
#include "support/MessagePump.h"
#include "support/TextFitWalk.h"
#include "support/UserInput.h"

class EditorRoot  : public EditorFixture
{
protected:
    void SetUp() override
    {
        // No OpenGL unless a test asks for it, and no width an earlier test saved.
        shared->getProductSettings().setProperty ("useGL", false, nullptr);
        // An empty rectangle has a width of 0, which counts as nothing saved, so the editor opens
        // at its design size.
        shared->storeWindowSize (processor->getName(), {});
    }

    // The layout adds 8 to the deck's width and 34 to its height, so the default arguments give
    // 1200 by 800.
    std::unique_ptr<AP_Editor> makeEditor (int deckWidth = 1192, int deckHeight = 766)
    {
        return std::make_unique<AP_Editor> (deckView (deckWidth, deckHeight), *processor);
    }

    // Made while the fixture is constructed, after its base class and before SetUp, which already
    // asks it for its name.
    std::unique_ptr<QL_Varazoviva_AP> processor = [this]
    {
        auto p = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
        p->setRootProcessor();
        return p;
    }();
};

TEST (EditorSizing, OpeningSizeFollowsTheSavedWidthAndTheDisplays)
{
    struct Case { juce::Rectangle<int> layout; int savedWidth, usableHeight; juce::Rectangle<int> expected; };
    // The saved width keeps the layout's aspect: 1500 at 1200 : 800 gives 1000. On 900 usable
    // pixels the height stops at 855, 95 percent of them, and 855 * 1.5 = 1282.5 is cut to 1282. A
    // saved width of 0 or less means the layout's own size, an empty layout gives 100 by 100, and
    // a usable height of 0 sets no limit.
    const Case cases[] = {
        { { 1200, 800 }, 1500, 1080, { 1500, 1000 } },
        { { 1200, 800 }, 1500, 900,  { 1282, 855 } },
        { { 1200, 800 }, 0,    1080, { 1200, 800 } },
        { { 1200, 800 }, -40,  1080, { 1200, 800 } },
        { { 0, 800 },    1500, 1080, { 100, 100 } },
        { { 1200, 0 },   0,    1080, { 100, 100 } },
        { { 1200, 800 }, 1500, 0,    { 1500, 1000 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (AP_Editor::openingSize (c.layout, c.savedWidth, c.usableHeight), c.expected)
            << c.layout.toString() << " saved " << c.savedWidth << " on " << c.usableHeight;
}

TEST (EditorSizing, TheGlobalScaleIsTheNarrowestUsableWidthOverTheDesignWidth)
{
    struct Case { juce::Array<int> widths; float scale; };
    // The design width is 1280, so 1024 gives 0.8. The scale never grows past 1, as 2560 shows,
    // and a list without a usable width gives 1 as well.
    const Case cases[] = {
        { { 1024 }, 0.8f },
        { { 1920, 1280 }, 1.0f },
        { { 1920, 1024 }, 0.8f },
        { { 2560 }, 1.0f },
        { {}, 1.0f },
        { { 0 }, 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (AP_Editor::globalScaleFor (c.widths), c.scale);
}

TEST_F (EditorRoot, ALayoutOf1200By800GivesItsLimitsAndAspect)
{
    auto editor = makeEditor();
    ASSERT_EQ (editor->getLayout().getLocalBounds(), juce::Rectangle<int> (0, 0, 1200, 800));

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // Two thirds of the design width: 1200 * 2 / 3 = 800.
    EXPECT_EQ (constrainer->getMinimumWidth(), 800);
    // Two thirds of the height rounded up: the smallest height holds the smallest width.
    EXPECT_EQ (constrainer->getMinimumHeight(), 534);
    // Twice the design size, but no more than the display's work area.
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // The limit depends on the display the test runs on, so it is worked out here and not written
    // as a number.
    EXPECT_EQ (constrainer->getMaximumWidth(), juce::jmin (2400, area.getWidth()));
    EXPECT_EQ (constrainer->getMaximumHeight(), juce::jmin (1600, area.getHeight()));
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1.5);
    EXPECT_EQ (editor->getBounds().getWidth(), 1200);
}

TEST_F (EditorRoot, ResizingOnlyScalesTheLayout)
{
    auto editor = makeEditor();
    editor->setSize (1800, 1200);

    auto& layout = editor->getLayout();
    // The bounds stay in the layout's own units; the scale of 1800 / 1200 = 1.5 is in the
    // transform alone.
    EXPECT_EQ (layout.getBounds(), juce::Rectangle<int> (0, 0, 1200, 800));
    EXPECT_EQ (layout.getTransform(), juce::AffineTransform::scale (1.5f));

    // A height off the aspect is put back.
    editor->setSize (600, 1000);
    // 600 / 1.5 = 400. This is below the constrainer's minimum of 534, so a direct setSize is held
    // to the aspect but not to the limits.
    EXPECT_EQ (editor->getHeight(), 400);
}

TEST_F (EditorRoot, ASavedWidthOpensTheEditorAtThatWidth)
{
    // The height of 1 is there to be ignored: the editor takes the width and works out 900 / 1.5 =
    // 600.
    shared->storeWindowSize (processor->getName(), { 0, 0, 900, 1 });
    auto editor = makeEditor();
    EXPECT_EQ (editor->getWidth(), 900);
    EXPECT_EQ (editor->getHeight(), 600);
}

TEST_F (EditorRoot, ColourSettingsRoundTripThroughTheUserRecord)
{
    // A ValueTree is a handle to shared data, so this copy sees whatever an editor stores later.
    auto settings = shared->getProductSettings();
    settings.setProperty ("UISeedColor", "ff3a1f66", nullptr);
    settings.setProperty ("sat", 0.4, nullptr);
    settings.setProperty ("contrast", 0.25, nullptr);

    auto& style = StyleSheet::getInstalled();
    // Constructing the editor applies the settings to the style, destroying it writes them back.
    makeEditor().reset();
    const auto storedSeed = settings["UISeedColor"].toString();
    EXPECT_FLOAT_EQ (style.saturation, 0.4f);
    EXPECT_FLOAT_EQ (style.contrast, 0.25f);
    // The style holds floats, so 0.4 comes back as the nearest float and not as the double written
    // above. 0.25 is exact in both.
    EXPECT_DOUBLE_EQ ((double) settings["sat"], (double) 0.4f);
    EXPECT_DOUBLE_EQ ((double) settings["contrast"], 0.25);

    // What one editor stores is exactly what the next applies.
    style.setSeedColour (StyleSheet::getDefaultSeed(), 1.0f, 0.0f);
    // The style was just set to other values, so an unchanged seed afterwards must have come from
    // the settings.
    auto editor = makeEditor();
    // Taken before the editor goes, to be compared with the window size it stores at its end.
    const auto width = editor->getWidth();
    editor.reset();
    EXPECT_EQ (settings["UISeedColor"].toString(), storedSeed);
    EXPECT_EQ (storedSeed, storedSeed.toLowerCase());
    EXPECT_FALSE ((bool) settings["useGL"]);
    EXPECT_EQ ((int) shared->getWindowSize (processor->getName()).getWidth(), width);
}

TEST_F (EditorRoot, ASeedWithoutHexDigitsIsAppliedAsZero)
{
    shared->getProductSettings().setProperty ("UISeedColor", "not a colour", nullptr);
    makeEditor().reset();
    // The expected text is built from the seed colour in the installed sheet, so what was stored
    // is compared with what was applied.
    EXPECT_EQ (shared->getProductSettings()["UISeedColor"].toString(),
               juce::String::toHexString ((int) StyleSheet::getInstalled().findColour (StyleSheet::schemeSeedId).getARGB()));
}

TEST_F (EditorRoot, TheOpenGLSwitchFollowsAndStoresTheSetting)
{
    auto editor = makeEditor();
    EXPECT_FALSE (editor->isOpenGLEnabled());
    EXPECT_FALSE (editor->getOpenGLButton().getToggleState());

    editor->getOpenGLButton().triggerClick();
    // The click is posted as a message; without running the loop the switch would still be off.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (editor->isOpenGLEnabled());

    // The setting is checked only after the editor's end, when it has been written.
    editor.reset();
    EXPECT_TRUE ((bool) shared->getProductSettings()["useGL"]);
}

TEST_F (EditorRoot, TheVersionIsDrawnInTheBottomRightCorner)
{
    auto editor = makeEditor (550, 340);
    const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds());
    const auto w = editor->getWidth(), h = editor->getHeight();

    // The label's box has text in it; the same box further left has none of that colour.
    auto distinctColours = [&snapshot] (juce::Rectangle<int> area)
    {
        std::set<juce::uint32> colours;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                colours.insert (snapshot.getPixelAt (x, y).getARGB());

        return colours.size();
    };

    // Both boxes are the same size and height above the bottom, 100 pixels apart, so the
    // background is alike and the surplus comes from the text.
    EXPECT_GT (distinctColours ({ w - 52, h - 20, 40, 12 }), distinctColours ({ w - 152, h - 20, 40, 12 }) + 3);
}

TEST_F (EditorRoot, EveryTextOfTheMainWindowIsWholeAndReadableFromItsSmallestToItsLargestSize)
{
    StyleSheet sheet;
    juce::LookAndFeel::setDefaultLookAndFeel (&sheet);
    // Declared after the sheet and before the editor, so at the end the editor goes first, then
    // the default is cleared, then the sheet dies. In another order components could be left with
    // a destroyed look and feel.
    const juce::ScopeGuard noSheet { [] { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); } };

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    auto* root = dynamic_cast<AP_Editor*> (editor.get());
    ASSERT_NE (root, nullptr);
    auto* deck = dynamic_cast<QuorlaneEditor*> (&root->getLayout().getDeckView());
    ASSERT_NE (deck, nullptr);
    root->getLayout().metronome.setVisible (true);    // as the standalone program's window shows it
    // Showing a child does not lay out its parent, so the metronome gets its place through this
    // call.
    root->getLayout().resized();
    editor->setVisible (true);

    const auto design = editor->getWidth();
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);

    // Each size with each pair of input and output kinds, as each shows other controls. The
    // smallest size scales the layout to two thirds: its texts grow in the layout to stay 9 px
    // on screen.
    for (const auto width : { constrainer->getMinimumWidth(), design, constrainer->getMaximumWidth() })
    {
        // The height passed is the old one; the editor corrects it to its aspect, which is why the
        // label below reads the size back.
        editor->setSize (width, editor->getHeight());
        const auto size = "the main window " + juce::String (editor->getWidth()) + " x " + juce::String (editor->getHeight());

        for (const auto audioInput : { true, false })
            for (const auto audioOutput : { true, false })
            {
                (audioInput ? deck->inputAudioButton : deck->inputMidiButton).triggerClick();
                (audioOutput ? deck->outputAudioButton : deck->outputMidiButton).triggerClick();
                // Lets the posted clicks take effect, so that the controls of the chosen kinds are
                // showing before the texts are examined.
                pumpMessages (20);

                const auto where = size + ", input " + (audioInput ? "Audio" : "Midi") + ", output " + (audioOutput ? "Audio" : "Midi");
                // The number of texts found is checked too, since a walk that met none would
                // otherwise pass.
                EXPECT_GT (expectEveryTextFits (*editor, where), 6);
                EXPECT_GT (expectEveryDrawnTextReadable (*editor, where), 12);

                if (width != constrainer->getMaximumWidth())
                    UserInput::saveScreenshot (*editor, "main-window-" + juce::String (editor->getWidth())
                                                        + (audioInput ? "-audio-in" : "-midi-in") + (audioOutput ? "-audio-out" : "-midi-out"));
            }

        // The colour editor opens inside the layout and is drawn at its scale.
        root->getLayout().handleMenuResult (AP_Layout::changeColoursItem);
        // Takes over the colour editor, which leaves its parent when deleted at the end of the
        // pass, so the next size starts without one.
        std::unique_ptr<ColorShifter> shifter;

        for (auto* child : root->getLayout().getChildren())
            if (auto* s = dynamic_cast<ColorShifter*> (child))
                shifter.reset (s);

        // Stops here if the menu item opened nothing, since the readability check would then pass
        // on the main window alone.
        ASSERT_NE (shifter, nullptr);
        EXPECT_GT (expectEveryDrawnTextReadable (*editor, size + " with the colour editor open"), 12);
    }
}

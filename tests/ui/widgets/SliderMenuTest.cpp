/*
 * Exercises the context menu of a slider at both ends: the rows that the builders produce and what
 * sliderMenuCallback does with a chosen id. An id carries its meaning as a base plus a value:
 * 40000 plus a parameter index, 50000 plus a scale mask, 60000 plus a beat setting and 70000 plus
 * a root key, next to the single ids 11, 221 and 222. Builder tests flatten a menu into rows and
 * look these up by text, while callback tests pass ids in directly and read the parameter back.
 * The rows point into the menu they came from, so that menu has to stay alive while submenus,
 * images or custom components are used.
 */
#include "WidgetTestSupport.h"

#include "ui/widgets/CustomMenuItem.h"
#include "ui/widgets/SliderMenu.h"
#include "plugin/frame/InternalPlugin.h"

namespace
{
    using namespace SliderMenu;

    /** An owner of plain parameters. */
    struct Owner  : public ObjectWithParamArray
    {
        // The array keeps the parameter; the pointer returned serves to inspect it later. The
        // order of calls fixes the index used in ids from 40000 up.
        MidiParam* add (const juce::String& name)
        {
            return addParameter (std::make_unique<MidiParam> (name, juce::NormalisableRange<float> (0.0f, 1.0f)));
        }
    };

    /** An internal plug-in with parameter groups. */
    struct GroupedPlugin  : public InternalPlugin
    {
        GroupedPlugin() : InternalPlugin (BusesProperties().withOutput ("Out", juce::AudioChannelSet::stereo(), true)) {}

        const juce::String getName() const override                         { return "Grouped"; }
        void prepareInternal (double, int) override                         {}
        void processInternal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        juce::Component* createPanel() override                             { return nullptr; }

        MidiParam* add (const juce::String& name)
        {
            return addParameter (std::make_unique<MidiParam> (name, juce::NormalisableRange<float> (0.0f, 1.0f)));
        }
    };

    // The id, text, flags and colour are copies. The last three members are borrowed from the
    // menu's items and dangle once that menu is destroyed or replaced.
    struct Row
    {
        int id;
        juce::String text;
        bool ticked, header;
        juce::Colour colour;
        const juce::PopupMenu* subMenu;
        const juce::Drawable* image;
        const juce::PopupMenu::CustomComponent* custom;
    };

    // With a temporary menu as argument, the copied fields alone may be used afterwards.
    std::vector<Row> rowsOf (const juce::PopupMenu& menu)
    {
        std::vector<Row> rows;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            rows.push_back ({ item.itemID, item.text, item.isTicked, item.isSectionHeader, item.colour,
                              item.subMenu.get(), item.image.get(), item.customComponent.get() });
        }

        return rows;
    }

    // Returns the first match by exact text, as a pointer into the vector passed in. That vector
    // needs to be a named variable if the row is read, and a temporary will do for a test against
    // null.
    const Row* findRow (const std::vector<Row>& rows, const juce::String& text)
    {
        for (const auto& row : rows)
            if (row.text == text)
                return &row;

        return nullptr;
    }

    juce::StringArray textsOf (const std::vector<Row>& rows)
    {
        juce::StringArray texts;

        for (const auto& row : rows)
            texts.add (row.text);

        return texts;
    }

    class SliderMenuTest  : public WidgetFixture
    {
    protected:
        void SetUp() override
        {
            WidgetFixture::SetUp();
            slider = std::make_unique<VL_Slider> (param);
        }

        // The slider goes first because it was built on the fixture's parameter.
        void TearDown() override
        {
            slider.reset();
            WidgetFixture::TearDown();
        }

        // Looks the object up on each call, since linking the parameter to another one exchanges
        // it.
        ParameterValueObject& vo()     { return *param->getValueObject(); }

        /** The rows of a fresh slider menu, which the fixture keeps alive for their submenus. */
        std::vector<Row> sliderRows()
        {
            // Replaces the previous menu, so submenu pointers in rows from an earlier call are no
            // longer valid.
            menu = buildSliderMenu (*slider);
            return rowsOf (menu);
        }

        juce::PopupMenu menu;

        std::unique_ptr<VL_Slider> slider;
        NoticeCapture notices;
    };

    //==============================================================================
    TEST_F (SliderMenuTest, ResultsActThroughTheParameter)
    {
        Owner owner;
        owner.add ("Freq");
        auto* target = owner.add ("Resonance");
        target->setUnits ("dB");
        slider->paramOwner = &owner;

        // The same id toggles: the first call inverts, the second restores.
        sliderMenuCallback (11, slider.get());
        EXPECT_TRUE (param->isInverted());
        sliderMenuCallback (11, slider.get());
        EXPECT_FALSE (param->isInverted());

        // The scale's mask is the offset itself: 2741 has bits 0, 2, 4, 5, 7, 9 and 11 set, one
        // for each semitone. A mask of 1 stands for no quantisation.
        sliderMenuCallback (50000 + 2741, slider.get());
        EXPECT_EQ (vo().getPitchQuantisation(), 2741);
        sliderMenuCallback (50000 + 1, slider.get());
        EXPECT_EQ (vo().getPitchQuantisation(), 1);

        sliderMenuCallback (60000 + 3, slider.get());
        EXPECT_EQ (vo().getBeatQuantisation(), 3);
        // Whole numbers are a setting of their own, so the beat quantisation of 3 chosen before
        // has to survive.
        sliderMenuCallback (60006, slider.get());
        EXPECT_TRUE (vo().isWholeNumbers());
        EXPECT_EQ (vo().getBeatQuantisation(), 3);

        sliderMenuCallback (70000 + 9, slider.get());
        EXPECT_EQ (vo().pitchMode.rootKey, 9);

        sliderMenuCallback (221, slider.get());
        EXPECT_TRUE (param->isLearning());
        sliderMenuCallback (222, slider.get());
        EXPECT_FALSE (param->isLearning());

        // Index 1 is the second parameter added. Linking makes both parameters share one value
        // object instead of copying its value, and the name goes along to the parameter and the
        // slider.
        sliderMenuCallback (40001, slider.get());
        EXPECT_EQ (param->getValueObject(), target->getValueObject());
        EXPECT_EQ (param->getDisplayName(), "Resonance");
        EXPECT_EQ (slider->getName(), "Resonance");
    }

    TEST_F (SliderMenuTest, ReLinkingKeepsTheNameOfAModulationSlider)
    {
        Owner owner;
        auto* target = owner.add ("Resonance");
        slider->paramOwner = &owner;
        // A name that was set to "Mod Depth" stays on the parameter, though the value object still
        // changes to the target's.
        param->setName ("Mod Depth");

        sliderMenuCallback (40000, slider.get());
        EXPECT_EQ (param->getValueObject(), target->getValueObject());
        EXPECT_EQ (param->getDisplayName(), "Mod Depth");
    }

    TEST_F (SliderMenuTest, UnknownResultsAndMissingTargetsDoNothing)
    {
        Owner owner;
        owner.add ("Freq");
        slider->paramOwner = &owner;
        param->setUnitValue (0.4f);
        const auto before = param->getValueObject();

        // 40005 lies beyond the owner's single parameter, 39999 just below the parameter ids,
        // 80000 above the root keys, and 12 and 223 right next to valid ids.
        for (auto result : { 0, -5, 3, 4, 12, 223, 40005, 39999, 80000, 1000000 })
            sliderMenuCallback (result, slider.get());

        // A missing slider and then a missing owner turn two otherwise valid ids into calls
        // without effect.
        sliderMenuCallback (11, nullptr);
        slider->paramOwner = nullptr;
        sliderMenuCallback (40000, slider.get());

        EXPECT_EQ (param->getValueObject(), before);
        EXPECT_FLOAT_EQ (param->getUnitValue(), 0.4f);
        EXPECT_FALSE (param->isInverted());
        EXPECT_FALSE (param->isLearning());
        EXPECT_EQ (vo().getPitchQuantisation(), 1);
        EXPECT_EQ (vo().getBeatQuantisation(), 0);
    }

    TEST_F (SliderMenuTest, ADeletedSliderReceivesNothing)
    {
        // forComponent keeps a safe pointer to the slider and skips the function once the slider
        // is gone. Result 11 would invert the parameter if it got through.
        auto callback = juce::ModalCallbackFunction::forComponent (sliderMenuCallback, slider.get());
        slider.reset();
        callback->modalStateFinished (11);
        EXPECT_FALSE (param->isInverted());
        // No modal manager has taken over this callback, so the test has to delete it.
        delete callback;
    }

    //==============================================================================
    TEST_F (SliderMenuTest, QuantisationSubmenusFollowWhatTheValueObjectOffers)
    {
        auto rows = sliderRows();
        EXPECT_EQ (textsOf (rows), juce::StringArray ({ "Midi Learn", "Invert" }));

        // Pitch mode brings in a quantisation submenu and the base keys. The first id, 50001, is
        // the base plus mask 1, the "none" entry.
        param->setModeRange (ValueModeKind::Pitch, { -12.0f, 12.0f }, true);
        rows = sliderRows();
        EXPECT_EQ (textsOf (rows), juce::StringArray ({ "Midi Learn", "Quantization", "Base Key", "Invert" }));
        EXPECT_EQ (rowsOf (*findRow (rows, "Quantization")->subMenu).front().id, 50001);

        // Going on to beat mode does not withdraw the pitch choices. With two quantisation
        // submenus present, each is named after its kind.
        param->setModeRange (ValueModeKind::Beat, { 0.0f, 4.0f });
        rows = sliderRows();
        EXPECT_EQ (textsOf (rows), juce::StringArray ({ "Midi Learn", "Beat Quantization", "Pitch Quantization", "Base Key", "Invert" }));
        EXPECT_EQ (rowsOf (*findRow (rows, "Beat Quantization")->subMenu).front().id, 60000);

        // Base keys: ids 70000 + k, the current one ticked, hues 0.02 apart from light blue.
        vo().setRootKey (9);
        // Kept in a variable because findRow returns a pointer into it; the submenu itself lives
        // in the fixture's menu.
        const auto keyRows = sliderRows();
        const auto keys = rowsOf (*findRow (keyRows, "Base Key")->subMenu);
        ASSERT_EQ (keys.size(), 12u);
        EXPECT_EQ (keys[9].text, "A ");
        EXPECT_EQ (keys[9].id, 70009);
        EXPECT_TRUE (keys[9].ticked);
        EXPECT_FALSE (keys[8].ticked);
        EXPECT_EQ (keys[3].colour, juce::Colour (0xffadd8e6).withRotatedHue (0.06f));
    }

    TEST_F (SliderMenuTest, SubmenusShowTheirIcons)
    {
        Owner owner;
        owner.add ("Freq");
        slider->paramOwner = &owner;
        param->setModeRange (ValueModeKind::Beat, { 0.0f, 4.0f });

        const auto rows = sliderRows();
        // Compares the path's contents, not the address, so a copy of the sheet's icon in the menu
        // counts as the same icon. A missing row or an image of another type gives false.
        const auto hasIcon = [&] (const juce::String& text, int position)
        {
            const auto* row = findRow (rows, text);
            const auto* shown = row != nullptr ? dynamic_cast<const juce::DrawablePath*> (row->image) : nullptr;
            return shown != nullptr && shown->getPath().toString() == sheet.getIcon (position)->getPath().toString();
        };

        EXPECT_TRUE (hasIcon ("Parameter", 72));
        EXPECT_TRUE (hasIcon ("Midi Learn", 51));
        // Beat mode alone leaves a single quantisation submenu, so its title is the short one.
        EXPECT_TRUE (hasIcon ("Quantization", 53));

        // The invert row is a custom component, so its icon is read from there and not from the
        // item's image.
        const auto* invert = dynamic_cast<const CustomMenuItem*> (findRow (rows, "Invert")->custom);
        ASSERT_NE (invert, nullptr);
        EXPECT_EQ (invert->getIcon().getPath().toString(), sheet.getIcon (32)->getPath().toString());
    }

    TEST_F (SliderMenuTest, QuantisationTablesTickTheCurrentSetting)
    {
        // 1257 is the mask of "min blue" (bits 0, 3, 5, 6, 7 and 10). 1258 is off by one and must
        // not tick it: the mask has to match exactly, not nearly.
        for (auto mask : { 1, 1257, 4095, 1258 })
        {
            const auto rows = rowsOf (buildQuantizationMenu (mask, true));
            ASSERT_EQ (rows.size(), 18u);
            EXPECT_EQ (rows.front().text, "none");
            EXPECT_EQ (findRow (rows, "min blue")->ticked, mask == 1257) << mask;
            EXPECT_EQ (findRow (rows, "none")->ticked, mask == 1) << mask;
        }

        // The setting is not the row's index: 3 ticks "straight", which is at index 2, and 6 ticks
        // the last row, at index 5. Both -1 and 0 count as "none".
        const std::pair<int, const char*> beats[] { { -1, "none" }, { 0, "none" }, { 3, "straight" }, { 6, "all ints" } };

        for (const auto& [current, expected] : beats)
        {
            const auto rows = rowsOf (buildQuantizationMenu (current, false));
            EXPECT_EQ (textsOf (rows), juce::StringArray ({ "none", "dotted", "straight", "triplets", "common", "all ints" }));

            // Checking each row also proves that no second one is ticked.
            for (const auto& row : rows)
                EXPECT_EQ (row.ticked, row.text == expected) << current << " " << row.text;
        }
    }

    TEST (SliderMenuScales, EveryMaskHoldsItsScalesSemitones)
    {
        // Entry i belongs to scales[i], so the order here has to follow that table, and a scale
        // added there is checked once it has an entry here.
        const std::vector<int> semitones[]
        {
            {}, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, { 0, 2, 4, 5, 7, 9, 11 }, { 0, 2, 3, 5, 7, 8, 10 },
            { 0, 2, 4, 7, 9 }, { 0, 3, 5, 7, 10 }, { 0, 2, 3, 4, 7, 9 }, { 0, 3, 5, 6, 7, 10 },
            { 0, 1, 4, 5, 7, 8, 10 }, { 0, 1, 4, 5, 7, 8, 11 }, { 0, 2, 4, 5, 7, 9, 10 }, { 0, 2, 3, 5, 7, 9, 10 },
            { 0, 1, 3, 5, 7, 8, 10 }, { 0, 2, 4, 6, 7, 9, 11 }, { 0, 2, 4, 6, 8, 10 }, { 0, 2, 3, 5, 6, 8, 9, 11 },
            { 0, 1, 3, 4, 6, 7, 9, 10 }, { 0, 2, 3, 5, 7, 9, 11 }
        };

        // Starts at 1 because the empty first list would give mask 0, while "none" is stored as 1;
        // that entry is checked after the loop.
        for (size_t i = 1; i < std::size (semitones); ++i)
        {
            int mask = 0;

            // Semitone s sets bit s. For { 0, 2, 4, 7, 9 } that is 1 + 4 + 16 + 128 + 512 = 661.
            for (auto s : semitones[i])
                mask |= 1 << s;

            EXPECT_EQ (scales[i].mask, mask) << scales[i].name;
        }

        EXPECT_EQ (scales[0].mask, 1);
    }

    TEST_F (SliderMenuTest, TheCrossfaderOffersHamsterStyle)
    {
        // The slider's name picks the wording whatever its case. The id stays 11, so the callback
        // needs no special case, and the tick shows the inverted state.
        for (auto name : { "Crossfade", "CROSSFADE", "crossFade" })
        {
            slider->setName (name);
            param->setInverted (true);
            const auto rows = sliderRows();
            const auto* hamster = findRow (rows, "Hamster Style (inverted)");
            ASSERT_NE (hamster, nullptr) << name;
            EXPECT_EQ (hamster->id, 11);
            EXPECT_TRUE (hamster->ticked);
            EXPECT_EQ (findRow (rows, "Invert"), nullptr);
        }

        // One letter more and the usual row returns: the whole name has to match, not just its
        // beginning.
        slider->setName ("Crossfader");
        const auto rows = sliderRows();
        ASSERT_NE (findRow (rows, "Invert"), nullptr);
        EXPECT_EQ (findRow (rows, "Invert")->id, 11);
        EXPECT_NE (findRow (rows, "Invert")->custom, nullptr);
    }

    TEST_F (SliderMenuTest, ParameterSubmenuListsTheOwnersParameters)
    {
        // No owner gives an empty menu, and an owner without parameters leaves the submenu out
        // altogether.
        EXPECT_EQ (rowsOf (buildParameterMenu (nullptr, *param)).size(), 0u);

        Owner empty;
        slider->paramOwner = &empty;
        EXPECT_EQ (findRow (sliderRows(), "Parameter"), nullptr);

        Owner owner;
        owner.add ("Frequency");
        auto* linked = owner.add ("Gain");
        // Links the fixture's parameter to "Gain", which is why the second row, not the first,
        // must carry the tick.
        param->copySettingsFrom (linked, false);

        const auto rows = rowsOf (buildParameterMenu (&owner, *param));
        ASSERT_EQ (rows.size(), 2u);
        EXPECT_EQ (rows[0].id, 40000);
        EXPECT_EQ (rows[0].text, "Frequency");
        EXPECT_FALSE (rows[0].ticked);
        EXPECT_EQ (rows[1].id, 40001);
        EXPECT_TRUE (rows[1].ticked);
    }

    TEST_F (SliderMenuTest, PluginGroupsGetHeadersAndHues)
    {
        GroupedPlugin plugin;
        for (auto name : { "Low", "Mid", "High", "Mix" })
            plugin.add (name);
        // The qualified name selects this overload over the addParameterGroup that
        // juce::AudioProcessor declares. The numbers are the first and last index: 0 to 1 covers
        // "Low" and "Mid", 2 to 2 just "High".
        plugin.ObjectWithParamArray::addParameterGroup (0, 1, "Bands");
        plugin.ObjectWithParamArray::addParameterGroup (2, 2, "Top");

        const auto rows = rowsOf (buildParameterMenu (&plugin, *param));
        ASSERT_EQ (rows.size(), 6u);
        EXPECT_TRUE (rows[0].header);
        EXPECT_EQ (rows[0].text, "Bands");
        EXPECT_TRUE (rows[3].header);
        EXPECT_EQ (rows[3].text, "Top");
        EXPECT_EQ (rows[5].text, "Mix");
        // Headers use up rows but no parameter ids: "Mix" is in row 5 yet has index 3, hence
        // 40003. It belongs to no group.
        EXPECT_EQ (rows[5].id, 40003);

        // Each group turns the half-saturated text colour by another 0.1 of hue, so both rows of
        // "Bands" share 0.1 and "Top" gets 0.2.
        const auto text = sheet.findColour (StyleSheet::schemeTextId).withSaturation (0.5f);
        EXPECT_EQ (rows[1].colour, text.withRotatedHue (0.1f));
        EXPECT_EQ (rows[2].colour, text.withRotatedHue (0.1f));
        EXPECT_EQ (rows[4].colour, text.withRotatedHue (0.2f));
    }
}

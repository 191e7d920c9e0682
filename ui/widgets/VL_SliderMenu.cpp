/*
 * Builds a slider's popup menu and carries out the item picked from it. Item ids carry the data:
 * the builders add a scale mask, beat number, key or parameter index to the base of an id range,
 * and sliderMenuCallback tells from the range what was picked and takes the value back out. The
 * menu runs asynchronously, so the callback fetches the parameter and its value object afresh, as
 * either may have gone meanwhile. Picking another parameter copies its settings into the one the
 * slider is bound to; the binding itself stays.
 */
#include "ui/widgets/SliderMenu.h"

#include "base/style/ScreenGeometry.h"
#include "base/style/StyleSheet.h"
#include "ui/widgets/ControlNames.h"
#include "ui/widgets/CustomMenuItem.h"
#include "ui/widgets/MidiLearnRequest.h"
#include "plugin/frame/InternalPlugin.h"

namespace SliderMenu
{
    // The number is the id offset, the value compared for the tick and the argument of
    // setPitchQuantisation, so the masks must differ from one another and stay below rangeSize, or
    // isIn would not recognise the id.
    const Scale scales[18]
    {
        { "none", 1 },             { "semis", 4095 },        { "major", 2741 },       { "minor", 1453 },
        { "maj pent", 661 },       { "min pent", 1193 },     { "maj blue", 669 },     { "min blue", 1257 },
        { "spanish", 1459 },       { "gypsy", 2483 },        { "mixolydian", 1717 },  { "dorian", 1709 },
        { "phrygian", 1451 },      { "locrian", 2773 },      { "whole tone", 1365 },  { "diminished", 2925 },
        { "half Dim", 1755 },      { "Mel Minor Asc", 2733 }
    };
}

namespace
{
    using namespace SliderMenu;

    struct Beat
    {
        const char* name;
        int n;
    };

    // There is no item for n = 1.
    constexpr Beat beats[]
    {
        { "none", 0 }, { "dotted", 2 }, { "straight", 3 }, { "triplets", 4 }, { "common", 5 }, { "all ints", 6 }
    };

    constexpr const char* keyNames[12] { "C ", "C#", "D ", "Eb", "E ", "F ", "F#", "G ", "Ab", "A ", "Bb", "B " };

    // Base keys are light blue, each a little further round the hue circle.
    const juce::Colour keyColour { 0xffadd8e6 };
    constexpr float keyHueStep = 0.02f;

    // Parameter groups of an internal plug-in: a hue step per group.
    constexpr float groupHueStep = 0.1f;
    constexpr float groupSaturation = 0.5f;

    // A popup menu takes ownership of its icon, so it gets a copy and the style sheet keeps its
    // own. A missing icon gives null.
    std::unique_ptr<juce::Drawable> iconCopy (int position)
    {
        const auto* icon = StyleSheet::getInstalled().getIcon (position);
        return icon != nullptr ? icon->createCopy() : nullptr;
    }

    bool hasItems (const juce::PopupMenu& menu)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isSeparator)
                return true;

        return false;
    }

    juce::PopupMenu buildKeyMenu (int currentKey)
    {
        juce::PopupMenu menu;

        for (int k = 0; k < 12; ++k)
            menu.addColouredItem (keyBase + k, keyNames[k], keyColour.withRotatedHue (keyHueStep * (float) k), true, currentKey == k);

        return menu;
    }

    bool isIn (int result, int base)
    {
        return result >= base && result < base + rangeSize;
    }

    // The caller must have checked that the slider still has a parameter. A null owner, or an
    // index that no longer yields a parameter, leaves the slider as it was.
    void relink (VL_Slider& slider, int index)
    {
        auto* owner = slider.paramOwner;
        auto* target = owner != nullptr ? owner->getParameter (index) : nullptr;

        if (target == nullptr)
            return;

        auto& param = *slider.getMidiParam();
        param.copySettingsFrom (target, ! param.getDisplayName().contains ("Mod"));
        // Marked before the refresh, so that a slider made without a parameter is painted with a
        // body instead of as a placeholder. updateNameLabel then also brings back a label that had
        // been hidden.
        slider.markLinked();
        slider.refreshFromParam();
        slider.updateNameLabel();
    }
}

//==============================================================================
juce::PopupMenu SliderMenu::buildQuantizationMenu (int current, bool scale)
{
    juce::PopupMenu menu;

    if (scale)
    {
        for (const auto& s : scales)
            menu.addItem (scaleBase + s.mask, s.name, true, current == s.mask);
    }
    else
    {
        // A current value of 0 or below ticks "none", 3 ticks "straight", and 1 ticks nothing
        // because no row has it.
        for (const auto& b : beats)
            menu.addItem (beatBase + b.n, b.name, true, b.n == 0 ? current <= 0 : current == b.n);
    }

    return menu;
}

juce::PopupMenu SliderMenu::buildParameterMenu (ObjectWithParamArray* owner, const MidiParam& param)
{
    juce::PopupMenu menu;

    if (owner == nullptr)
        return menu;

    const auto* plugin = dynamic_cast<InternalPlugin*> (owner);
    const auto textColour = StyleSheet::getInstalled().findColour (StyleSheet::schemeTextId);
    juce::String previousGroup;
    int groups = 0;

    for (int i = 0; i < owner->getNumParameters(); ++i)
    {
        const auto* other = owner->getParameter (i);

        if (other == nullptr)
            continue;

        const auto ticked = other->getValueObject() == param.getValueObject();
        const auto name = other->getName (shownNameLength);
        const auto group = plugin != nullptr ? owner->getGroupName (i) : juce::String();

        if (group.isEmpty())
        {
            // The id holds the index, not the row: if parameter 1 is null and skipped, parameter 2
            // still gets parameterBase + 2, which relink turns back into 2.
            menu.addItem (parameterBase + i, name, true, ticked);
            continue;
        }

        // Only the last group seen is remembered: a group that resumes after ungrouped parameters
        // gets no second header, but one that returns after a different group does, with a new
        // hue.
        if (group != previousGroup)
        {
            menu.addSectionHeader (group);
            previousGroup = group;
            ++groups;
        }

        // Setting the saturation first gives a grey text colour a hue that can be seen to turn.
        // The first group is turned by 0.1, the second by 0.2, and the tenth is back at the
        // unturned hue.
        menu.addColouredItem (parameterBase + i, name,
                              textColour.withSaturation (groupSaturation).withRotatedHue (groupHueStep * (float) groups),
                              true, ticked);
    }

    return menu;
}

juce::PopupMenu SliderMenu::buildSliderMenu (VL_Slider& slider)
{
    // Both pointers are followed unchecked, so the caller must make sure that the parameter and
    // its value object exist, as showSliderMenu does.
    auto& param = *slider.getMidiParam();
    auto& vo = *param.getValueObject();
    juce::PopupMenu menu;

    auto parameters = buildParameterMenu (slider.paramOwner, param);

    if (hasItems (parameters))
        menu.addSubMenu ("Parameter", parameters, true, iconCopy (parameterIcon));

    juce::PopupMenu learn;
    param.addLearnMenuItems (learn);
    menu.addSubMenu ("Midi Learn", learn, true, iconCopy (learnIcon));

    const auto beat = vo.beatMode.available;
    const auto pitch = vo.pitchMode.available;

    if (beat)
        menu.addSubMenu (pitch ? "Beat Quantization" : "Quantization",
                         buildQuantizationMenu (vo.getBeatQuantisation(), false), true, iconCopy (quantisationIcon));

    if (pitch)
    {
        menu.addSubMenu (beat ? "Pitch Quantization" : "Quantization",
                         buildQuantizationMenu (vo.getPitchQuantisation(), true), true, iconCopy (quantisationIcon));

        if (vo.pitchMode.keySelectable)
            menu.addSubMenu ("Base Key", buildKeyMenu (vo.pitchMode.rootKey), true);
    }

    const auto inverted = param.isOrientationInverted();

    if (slider.getName().equalsIgnoreCase ("Crossfade"))
    {
        menu.addItem (invertItem, "Hamster Style (inverted)", true, inverted);
    }
    else if (const auto* icon = StyleSheet::getInstalled().getIcon (invertIcon))
    {
        menu.addCustomItem (invertItem, std::make_unique<CustomMenuItem> (*icon, "Invert", inverted), nullptr, "Invert");
    }

    return menu;
}

void SliderMenu::sliderMenuCallback (int result, VL_Slider* slider)
{
    // A result of 0 means the menu was dismissed, and the slider arrives as null if it was deleted
    // while the menu was open.
    if (slider == nullptr || result <= 0 || slider->getMidiParam() == nullptr
         || slider->getMidiParam()->getValueObject() == nullptr)
        return;

    auto& param = *slider->getMidiParam();

    if (result == MidiLearner::addMidiTriggerItem || result == MidiLearner::clearShortcutsItem)
    {
        triggerMenuCallback (result, param, slider);
    }
    else if (result == invertItem)
    {
        param.setInverted (! param.isInverted());
        slider->repaint();
    }
    else if (isIn (result, parameterBase))
    {
        relink (*slider, result - parameterBase);
    }
    else if (isIn (result, scaleBase))
    {
        param.setPitchQuantisation (result - scaleBase);
        slider->refreshFromParam();
    }
    else if (isIn (result, beatBase))
    {
        param.setBeatQuantisation (result - beatBase);
        slider->refreshFromParam();
    }
    else if (isIn (result, keyBase))
    {
        param.setRootKey ((result - 69988) % 12);
    }
}

//==============================================================================
void VL_Slider::showSliderMenu()
{
    // The framework's menu places itself on a display and follows a null one where there is none.
    if (paramIsGone() || param->getValueObject() == nullptr || ! ScreenGeometry::hasDisplay())
        return;

    // Returns at once; the result reaches sliderMenuCallback later, through a callback that tracks
    // the component's deletion.
    SliderMenu::buildSliderMenu (*this).showMenuAsync (juce::PopupMenu::Options(),
                                                       juce::ModalCallbackFunction::forComponent (SliderMenu::sliderMenuCallback, this));
}

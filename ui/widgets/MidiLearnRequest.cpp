#include "ui/widgets/MidiLearnRequest.h"

#include "ui/widgets/PendingLearn.h"

namespace
{
    constexpr float learnGlowRadius = 3.0f;
}

void showLearnGlow (MidiParam& param, juce::Component& control, MidiGlowEffect& shown,
                    float otherRadius, juce::Colour otherColour)
{
    auto& glow = param.getGlow();

    if (param.isLearning())
    {
        glow.radius = learnGlowRadius;
        glow.colour = param.getNumMappings() > 0 ? learnOrange : learnGreen;
    }
    else
    {
        glow.radius = otherRadius;
        glow.colour = otherColour;
    }

    shown.radius = glow.radius;
    shown.colour = glow.colour;

    // A glow of radius 0 shows nothing, so it is not rendered at all.
    control.setComponentEffect (shown.radius > 0.0f ? &shown : nullptr);
}

void requestLearn (MidiParam& param, juce::Component* control)
{
    // The learner sets its flag, shows " Waiting for Midi " and sends the change message; the
    // notice then stays until the wait ends.
    param.startLearning();
    PendingLearn::begin (param, control);
}

juce::PopupMenu buildTriggerMenu (const MidiParam& param)
{
    juce::PopupMenu menu;
    param.addLearnMenuItems (menu);

    // The mapping rows only inform: the mapped message, in green, not selectable.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        auto& item = it.getItem();

        if (item.itemID >= MidiLearner::firstMappedItem && item.itemID < MidiLearner::addMidiTriggerItem)
        {
            item.colour = learnGreen;
            item.isEnabled = false;
        }
    }

    return menu;
}

bool handleTriggerClick (MidiParam& param, juce::Component& target, juce::ModifierKeys mods)
{
    if (param.isLearning())
    {
        requestLearn (param, &target);
        return true;
    }

    if (! mods.isRightButtonDown())
        return false;

    buildTriggerMenu (param).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                                            makeTriggerMenuCompletion (param, target));
    return true;
}

std::function<void (int)> makeTriggerMenuCompletion (MidiParam& param, juce::Component& target)
{
    return [safeTarget = juce::Component::SafePointer<juce::Component> (&target),
            weakParam = juce::WeakReference<MidiParam> (&param)] (int result)
    {
        if (safeTarget != nullptr && weakParam != nullptr)
            triggerMenuCallback (result, *weakParam, safeTarget.getComponent());
    };
}

void triggerMenuCallback (int result, MidiParam& param, juce::Component* control)
{
    if (result == MidiLearner::addMidiTriggerItem)
    {
        requestLearn (param, control);
        return;
    }

    param.handleLearnMenuResult (result);

    // Clearing ends learning without a word; the bound controls still have to drop their glow.
    if (result == MidiLearner::clearShortcutsItem)
        param.sendChangeMessageIfListened();
}

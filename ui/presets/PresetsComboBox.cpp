/*
 * Builds a pop-up menu from whatever processor the box currently serves, and draws the box with
 * the current name. Every change notification ends in refresh(), which looks the processor up
 * again and builds either preset sub-menus or a flat program list. Both kinds of menu number their
 * items as list index plus one, and that number is all that comes back when the user chooses. The
 * caption is stored by refresh() and only drawn by paint(), so painting does not ask the plug-in
 * for its name.
 */
#include "ui/presets/PresetsComboBox.h"

#include "ui/presets/PresetMenuItem.h"
#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "host/hosting/PluginReferencer.h"
#include "plugin/frame/InternalPlugin.h"

namespace
{
    const juce::Identifier productVersionProperty ("product_version");

    // Programs are told apart by a small hue step from light blue.
    constexpr float programHueStep = 1.0f / 500.0f;

    // A name marked with "*" (changed since it was loaded) is drawn with its hue turned this far.
    constexpr float changedNameHueTurn = 0.3f;

    constexpr juce::uint8 backgroundAlpha = 168;
    constexpr juce::uint8 dimmedTextAlpha = 76;
    constexpr float placeholderFontHeight = 12.0f;
    constexpr int textInsetX = 4, textInsetY = 3;

    // The menu's rows follow the box's height within these limits.
    constexpr int smallestItemHeight = 12, largestItemHeight = 24;

    const juce::String noPackTitle ("No Pack");
}

// In this form slot stays null. One of the program's own plug-ins is listened to in two ways, as a
// processor and as a change broadcaster; the cast gives null for other processors, and for a null
// one.
PresetsComboBox::PresetsComboBox (juce::AudioProcessor* processorToShow)
    : processor (processorToShow)
{
    if (processor != nullptr)
        processor->addListener (this);

    if (auto* plugin = dynamic_cast<InternalPlugin*> (processor))
        plugin->addChangeListener (this);

    refresh();
}

// In this form processor stays null and the box listens to the slot alone, so it needs no
// re-registering when the slot's plug-in is exchanged.
PresetsComboBox::PresetsComboBox (PluginReferencer* slotToShow)
    : slot (slotToShow)
{
    if (slot != nullptr)
        slot->addChangeListener (this);

    refresh();
}

// Both pointers are plain, not weak, so what they point to must still exist here; the cast already
// reads the processor.
PresetsComboBox::~PresetsComboBox()
{
    if (auto* plugin = dynamic_cast<InternalPlugin*> (processor))
        plugin->removeChangeListener (this);

    if (slot != nullptr)
        slot->removeChangeListener (this);

    if (processor != nullptr)
        processor->removeListener (this);
}

juce::AudioProcessor* PresetsComboBox::getProcessor() const
{
    if (processor != nullptr)
        return processor;

    // The slot's plug-in is exchanged only on the message thread, where this runs too, so it can
    // be read without the node's lock (which would make the audio thread skip the effect).
    if (slot != nullptr)
        if (auto* node = slot->getNode())
            return node->getPlugin();

    return nullptr;
}

//==============================================================================
void PresetsComboBox::refresh()
{
    // Looked up on each refresh and not stored, as a slot may host another plug-in by now.
    auto* p = getProcessor();

    if (p == nullptr)
    {
        setEnabled (false);
        repaint();
        return;
    }

    // The build methods only append, so without this each refresh would add the whole list again.
    menu.clear();
    setEnabled (true);

    if (auto* plugin = dynamic_cast<InternalPlugin*> (p))
        buildPresetMenu (*plugin);
    else
        buildProgramMenu (*p);

    repaint();
}

void PresetsComboBox::buildPresetMenu (InternalPlugin& plugin)
{
    currentName = plugin.getCurrentPresetName();

    if (sharedData->developerMode)
        currentName << " - " << plugin.getPresetInfo()[productVersionProperty].toString();

    const auto names = plugin.getPresetFileNames();
    auto packs = plugin.getPackNames();
    // The empty name stands for presets outside a pack. Being added last, it puts "No Pack" at the
    // end of the menu.
    packs.add ({});

    // Only the name just added is there: the plug-in has no packs, and the menu stays empty.
    if (packs.size() == 1)
        return;

    const auto currentIndex = names.indexOf (currentName);

    for (const auto& pack : packs)
    {
        juce::PopupMenu packMenu;

        for (const auto& name : plugin.getPresetNamesInPack (pack))
        {
            // Items are numbered by position in the whole file list, not within the pack, so a
            // result identifies a preset without its pack. The comparison ignores case.
            const auto index = names.indexOf (name, true);

            // A name missing from the file list would get id -1 + 1 = 0, which a pop-up menu uses
            // for "dismissed without a choice".
            if (index < 0)
                continue;

            packMenu.addCustomItem (index + 1,
                                    std::make_unique<PresetMenuItem> (plugin.getPresetNode (name), index == currentIndex),
                                    nullptr, name);
        }

        // A pack with no listed presets gets no sub-menu.
        if (packMenu.getNumItems() == 0)
            continue;

        std::unique_ptr<juce::Drawable> icon;

        // Each sub-menu takes ownership of its icon, so it gets its own copy. Without an installed
        // icon the pointer stays null and the sub-menu has none.
        if (auto* copyIcon = StyleSheet::getInstalled().getIcon (IconSet::copy))
            icon = copyIcon->createCopy();

        // The closing 0 gives the pack's own row no result, so only the presets inside it can be
        // chosen.
        menu.addSubMenu (pack.isEmpty() ? noPackTitle : pack, packMenu, true, std::move (icon), false, 0);
    }
}

void PresetsComboBox::buildProgramMenu (juce::AudioProcessor& p)
{
    const auto current = p.getCurrentProgram();
    currentName = p.getProgramName (current);

    // Ids are i + 1 here too, so program 0 is not taken for a dismissed menu.
    for (int i = 0; i < p.getNumPrograms(); ++i)
    {
        auto text = p.getProgramName (i);

        if (text.isEmpty())
            text = "program";

        // The hue turns by 0.002 per program: program 50 is a tenth of the colour circle from
        // light blue, and the colours would repeat after 500.
        const auto colour = juce::Colours::lightblue.withRotatedHue ((float) i * programHueStep);
        menu.addColouredItem (i + 1, text, colour, true, i == current, nullptr);
    }
}

void PresetsComboBox::handleMenuResult (int result)
{
    // The processor is looked up when the choice arrives, not when the menu opened, because a slot
    // may have dropped its plug-in in between.
    PluginReferencer::selectProgramFromMenu (result, getProcessor());
    repaint();
}

//==============================================================================
void PresetsComboBox::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    // A box 40 pixels high gets rows of 24, one 8 high gets rows of 12, and heights from 12 to 24
    // are used as they are.
    const auto options = juce::PopupMenu::Options().withTargetComponent (this)
                                                   .withMinimumWidth (getWidth())
                                                   .withMaximumNumColumns (1)
                                                   .withStandardItemHeight (juce::jlimit (smallestItemHeight, largestItemHeight, getHeight()));

    // The menu is asynchronous, so the box can be deleted while it is open; the result is then
    // ignored.
    juce::WeakReference<PresetsComboBox> weak (this);

    menu.showMenuAsync (options, [weak] (int result)
    {
        if (weak != nullptr)
            weak->handleMenuResult (result);
    });
}

void PresetsComboBox::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&)
{
    // refresh() changes the menu and the component, so it is posted to the message thread; the
    // safe pointer covers a box deleted before the message arrives.
    juce::Component::SafePointer<PresetsComboBox> safe (this);

    juce::MessageManager::callAsync ([safe]
    {
        if (safe != nullptr)
            safe->refresh();
    });
}

void PresetsComboBox::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refresh();
}

//==============================================================================
void PresetsComboBox::resized()
{
    // Keeps the box at most half as high as it is wide: 100 by 80 becomes 100 by 50. setSize()
    // calls this method again, and the strict comparison ends it there, since 50 is not greater
    // than 50.
    if ((double) getHeight() > (double) getWidth() * 0.5)
        setSize (getWidth(), (int) (getWidth() * 0.5));
}

void PresetsComboBox::drawCaption (juce::Graphics& g)
{
    const auto text = findColour (StyleSheet::schemeTextId);
    const juce::Rectangle<int> area (textInsetX, textInsetY, (int) (getWidth() - 2.0 * textInsetX), getHeight() - 2 * textInsetY);

    // Tested before the name because refresh() keeps the old name when the plug-in goes; the
    // dimmed placeholder is drawn in its place.
    if (getProcessor() == nullptr)
    {
        g.setColour (text.withAlpha (dimmedTextAlpha));
        g.drawText (placeholder, area, juce::Justification::centredLeft, true);
        return;
    }

    if (currentName.isEmpty())
    {
        g.setFont (juce::Font (placeholderFontHeight, juce::Font::italic));
        currentName = placeholder;
    }

    // In the smallest window, the caption stays readable on screen.
    g.setFont (readableFont (g.getCurrentFont(), *this));

    g.setColour (currentName.contains ("*") ? text.withRotatedHue (changedNameHueTurn) : text);
    g.drawText (currentName, area, juce::Justification::centredLeft, true);
}

void PresetsComboBox::paint (juce::Graphics& g)
{
    updateShiftedColours();
    g.setColour (findColour (StyleSheet::schemeDeepBackgroundId).withAlpha (backgroundAlpha));
    g.fillRect (getLocalBounds());

    // Drawn from back to front: the caption lies on the background, and the arrows, frame and
    // sheen go over it.
    drawCaption (g);
    drawSpinnerArrows (g, *this);
    drawInsetFrame (g, *this);
    drawCornerSheen (g, *this);
}

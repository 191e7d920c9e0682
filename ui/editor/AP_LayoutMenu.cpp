#include "ui/editor/AP_Layout.h"

#include "base/style/StyleSheet.h"
#include "plugin/frame/InternalPlugin.h"
#include "ui/params/AutomationControl.h"

namespace
{
    // Each entry of the "Admin" submenu is drawn this much further round the colour wheel.
    constexpr float adminHueStep = 0.02f;

    // Time for the menu's window to leave the display before the window beneath draws again.
    constexpr int menuWindowGoneMs = 100;

    juce::PopupMenu::Item iconItem (int id, const juce::String& text, int iconPosition)
    {
        juce::PopupMenu::Item item (text);
        item.itemID = id;

        if (const auto* icon = StyleSheet::getInstalled().getIcon (iconPosition))
            item.image = icon->createCopy();

        return item;
    }
}

juce::PopupMenu AP_Layout::createMainMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (iconItem (accountItem, "My Account", IconSet::home));

    if (offersAudioSettings())
        menu.addItem (iconItem (audioMidiItem, "Audio & Midi", IconSet::gear));

    menu.addItem (iconItem (changeColoursItem, "Change Colors", IconSet::gradientSquare));
    menu.addItem (iconItem (automationItem, "Automation", IconSet::sine));
    menu.addItem (iconItem (updatesItem, "Get Updates", IconSet::download));

    if (sharedData->isPrivilegedAccount())
    {
        static const char* const adminEntries[] = { "Show Debug", "Refresh Current Preset", "Refresh All Presets",
                                                    "Download All Pack Presets", "Export Current", "Export All Packs" };
        juce::PopupMenu admin;
        auto colour = StyleSheet::getInstalled().findColour (StyleSheet::schemeTextId);

        for (int i = 0; i < (int) std::size (adminEntries); ++i)
        {
            const auto id = showDebugItem + i;
            admin.addColouredItem (id, adminEntries[i], colour, id == showDebugItem);
            colour = colour.withRotatedHue (adminHueStep);
        }

        auto adminItem = iconItem (0, "Admin", IconSet::faders);
        adminItem.subMenu = std::make_unique<juce::PopupMenu> (std::move (admin));
        menu.addItem (std::move (adminItem));
    }

    return menu;
}

void AP_Layout::showMainMenu()
{
    juce::WeakReference<AP_Layout> layout (this);

    createMainMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&menuButton),
                                    [layout] (int result)
                                    {
                                        // The editor may have closed while the menu was open.
                                        if (auto* l = layout.get())
                                        {
                                            l->repaintUnderClosedMenu();
                                            l->handleMenuResult (result);
                                        }
                                    });
}

void AP_Layout::repaintUnderClosedMenu()
{
    // The menu stands over the window's edge in a window of its own. Once it is gone nothing
    // draws the part of the window it covered (the window system keeps no picture of it, and an
    // editor drawn through OpenGL has none either), so the whole window is drawn again when the
    // menu's window has left.
    juce::Timer::callAfterDelay (menuWindowGoneMs, [window = juce::Component::SafePointer<juce::Component> (getTopLevelComponent())]
    {
        if (window != nullptr)
            window->repaint();
    });
}

void AP_Layout::handleMenuResult (int result)
{
    switch (result)
    {
        case accountItem:
            showAccountWindow();
            break;

        case audioMidiItem:
            openAudioSettings();
            break;

        case changeColoursItem:
            openColourEditor();
            break;

        case automationItem:
            openAutomation();
            break;

        case updatesItem:
            openUpdates();
            break;

        case showDebugItem:
            if (auto* plugin = dynamic_cast<InternalPlugin*> (&processor))
                if (auto* debugView = plugin->createDebugComponent())
                    showProcessorPanel (std::unique_ptr<juce::Component> (debugView), "DEBUG");

            resized();
            break;

        case refreshCurrentPresetItem:
        case refreshAllPresetsItem:
        case downloadPackPresetsItem:
        case exportCurrentItem:
        case exportAllPacksItem:
            // The admin entries follow the rescanner's jobs in order.
            if (auto* plugin = dynamic_cast<InternalPlugin*> (&processor))
                plugin->startContentRescan (result - refreshCurrentPresetItem);

            break;

        default:
            break;
    }
}

void AP_Layout::openAutomation()
{
    auto panel = std::make_unique<AutomationControl>();
    panel->drawBackground = false;
    panel->setPlugin (dynamic_cast<InternalPlugin*> (&processor));
    showProcessorPanel (std::move (panel), "Automation");
}

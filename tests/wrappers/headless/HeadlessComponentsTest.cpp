#include "HeadlessChecks.h"

#include "base/style/ScreenGeometry.h"
#include "ui/widgets/DisplayWindow.h"
#include "ui/widgets/VL_Slider.h"
#include "ui/widgets/WidgetTestSupport.h"
#include "ui/windows/NotificationScreen.h"
#include "ui/windows/Screen.h"
#include "ui/windows/SettingsWindow.h"

#include <functional>

namespace
{
    // A notice window fades for two seconds and then deletes itself.
    constexpr int noticeLifetimeMs = 4000;

    /** A component that sizes or places itself by the display, opened with no parent and no
        display, and the area it must then take: the fallback area's.
    */
    struct MonitorSizedCase
    {
        const char* component;
        std::function<juce::Rectangle<int>()> openAndGiveBounds;
        juce::Rectangle<int> expected;
    };

    juce::Rectangle<int> notificationScreen()
    {
        NotificationScreen screen (nullptr);
        screen.timerCallback();
        return screen.getBounds();
    }

    /** The notice window's bounds as it opens; it must then live its whole life and go. */
    juce::Rectangle<int> noticeWindow()
    {
        const juce::Component::SafePointer<DisplayWindow> window (new DisplayWindow ("No display"));
        const auto bounds = window->getBounds();
        EXPECT_TRUE (pumpMessagesUntil ([&] { return window == nullptr; }, noticeLifetimeMs)) << "the notice stayed";
        return bounds;
    }

    /** A panel opened the way every caller opens one: in a settings window inside a screen. */
    juce::Rectangle<int> panelScreen()
    {
        auto* panel = new juce::Component();
        panel->setSize (200, 100);
        const juce::Component::SafePointer<Screen> screen (new Screen (new SettingsWindow ("Audio & Midi", panel)));
        const auto bounds = screen->getBounds();
        delete screen.getComponent();
        return bounds;
    }

    class HeadlessComponentsTest  : public WidgetFixture
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (noDisplay());
            WidgetFixture::SetUp();
        }
    };
}

TEST_F (HeadlessComponentsTest, ComponentsSizedByTheDisplayTakeTheFallbackArea)
{
    const auto fallback = ScreenGeometry::fallbackArea();

    const MonitorSizedCase cases[]
    {
        { "notification screen", notificationScreen, fallback },
        { "notice window",       noticeWindow,       fallback.withSizeKeepingCentre (230, 60) },
        { "panel screen",        panelScreen,        fallback },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.openAndGiveBounds(), c.expected) << c.component;
}

TEST_F (HeadlessComponentsTest, SliderWithoutParentPaintsItsKnobAndItsRightClickOpensNoMenu)
{
    VL_Slider slider (param);
    slider.setBounds (0, 0, 60, 60);

    // The knob's light falls from the fallback area's centre.
    EXPECT_FALSE (isBlank (renderOf (slider)));

    slider.mouseDown (mouseEventOn (slider, { 30, 30 }, { 30, 30 }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

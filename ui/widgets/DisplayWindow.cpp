#include "ui/widgets/DisplayWindow.h"

#include "base/style/ScreenGeometry.h"
#include "base/style/StyleSheet.h"
#include "service/ServiceSession.h"
#include "params/model/NoticeSink.h"

namespace
{
    // Width per character of the message, and what the frame and margins add.
    constexpr int widthPerCharacter = 15;
    constexpr int widthMargin = 80;
    constexpr int windowHeight = 60;

    // The fade reaches black after this many ticks on the desktop.
    constexpr float fadeTicks = 15.0f;

    // The hue turn of a new window; it shrinks to 0 as the window fades.
    constexpr float initialHueShift = 0.2f;

    // The closing animation starts slowly and ends at full speed.
    constexpr double animationStartSpeed = 0.1;
    constexpr double animationEndSpeed = 1.0;

    constexpr float smallestTextScale = 0.1f;

    juce::Colour withHueTurnedBy (juce::Colour c, float turn)
    {
        return c.withRotatedHue (turn);
    }

    juce::Colour withBrightnessTimes (juce::Colour c, float factor)
    {
        return c.withBrightness (juce::jlimit (0.0f, 1.0f, c.getBrightness() * factor));
    }

    /** While it lives, the parameters' and the service client's notices become windows. */
    class NoticeWindowRouting  : private juce::DeletedAtShutdown
    {
    public:
        NoticeWindowRouting()
        {
            NoticeSink::setHandler ([] (const juce::String& text) { showNotice (text); });

            // The service client calls from its own thread: NoticeSink::show hands over.
            ServiceSession::setNoticeOutput ([] (const juce::String& text) { NoticeSink::show (text); });
        }

        ~NoticeWindowRouting() override
        {
            ServiceSession::setNoticeOutput ({});
            NoticeSink::setHandler ({});

            if (instance == this)
                instance = nullptr;
        }

        static inline NoticeWindowRouting* instance = nullptr;
    };
}

//==============================================================================
DisplayWindow::DisplayWindow (const juce::String& message, bool staysUntilReleased)
    : staying (staysUntilReleased),
      text (message),
      animator (std::make_unique<juce::ComponentAnimator>())
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        show();
        return;
    }

    // Off the message thread nothing waits for it: the showing is posted. While the message
    // thread shuts down the post fails and the window stays hidden until it is deleted.
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<DisplayWindow> (this)]
    {
        if (safeThis != nullptr)
            safeThis->show();
    });
}

DisplayWindow::~DisplayWindow()
{
    stopTimer();
    repaintWhatLiesBeneath (coveredArea);

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);

    animator.reset();
}

void DisplayWindow::moved()
{
    uncover();
}

void DisplayWindow::resized()
{
    uncover();
}

void DisplayWindow::uncover()
{
    // The part it no longer covers is drawn again by the windows beneath.
    const auto now = isOnDesktop() ? getScreenBounds() : juce::Rectangle<int>();

    if (! coveredArea.isEmpty() && ! now.contains (coveredArea))
        repaintWhatLiesBeneath (coveredArea);

    coveredArea = now;
}

void DisplayWindow::repaintWhatLiesBeneath (juce::Rectangle<int> screenArea)
{
    // A window drawn through OpenGL has no picture the window system could restore on its own,
    // so each window under the notice repaints the area itself.
    if (screenArea.isEmpty())
        return;

    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* other = desktop.getComponent (i); other != this && other->isShowing())
            if (const auto local = other->getLocalArea (nullptr, screenArea).getIntersection (other->getLocalBounds()); ! local.isEmpty())
                other->repaint (local);
}

void DisplayWindow::show()
{
    toFront (true);
    setAlwaysOnTop (true);

    const auto width = widthPerCharacter * text.length() + widthMargin;

    setBounds (ScreenGeometry::primaryUserArea().withSizeKeepingCentre (width, windowHeight));

    setVisible (true);
    startTimer (tickMilliseconds);
}

void DisplayWindow::timerCallback()
{
    if (! isOnDesktop())
    {
        addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);

        if (! staying)
            startFade();

        return;
    }

    if (staying)
        return;

    age += 1.0f;

    if (! animator->isAnimating (this))
        delete this;
}

void DisplayWindow::startFade()
{
    const auto halfWidth = getWidth() / 2;
    const auto halfHeight = getHeight() / 2;
    const juce::Rectangle<int> target (getX() + halfWidth / 2, getY() + halfHeight / 2, halfWidth, halfHeight);

    animator->animateComponent (this, target, 0.0f, fadeMilliseconds, false, animationStartSpeed, animationEndSpeed);
}

void DisplayWindow::release()
{
    if (! staying)
        return;

    staying = false;

    // Released before its first tick, it fades from that tick like any other.
    if (isOnDesktop())
        startFade();
}

void DisplayWindow::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto a = 1.0f - age / fadeTicks;
    const auto hue = initialHueShift * a;

    const auto raised = withHueTurnedBy (findColour (StyleSheet::schemeRaisedId), hue);
    const auto outline = withHueTurnedBy (findColour (StyleSheet::schemeOutlineId), hue);
    const juce::Point<float> centre ((float) (w / 3), (float) (h / 3));
    const juce::Point<float> edge ((float) w, (float) h);

    g.setGradientFill (juce::ColourGradient (withBrightnessTimes (raised, 0.8f * a), centre,
                                             withBrightnessTimes (raised, 0.5f * a), edge, true));
    g.fillAll();

    g.setGradientFill (juce::ColourGradient (outline, centre, withBrightnessTimes (outline, 1.6f), edge, true));
    g.drawRect (getLocalBounds(), 1);

    g.setColour (withHueTurnedBy (findColour (StyleSheet::schemeTextId), hue));
    g.setFont (juce::Font ((float) h * 0.5f, juce::Font::bold));
    g.drawFittedText (text, getLocalBounds(), juce::Justification::centred, 1, smallestTextScale);
}

//==============================================================================
void showNotice (const juce::String& text)
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        juce::MessageManager::callAsync ([text] { showNotice (text); });
        return;
    }

    new DisplayWindow (text);
}

void installNoticeWindows()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (NoticeWindowRouting::instance == nullptr)
        NoticeWindowRouting::instance = new NoticeWindowRouting();
}

void removeNoticeWindows()
{
    JUCE_ASSERT_MESSAGE_THREAD
    delete NoticeWindowRouting::instance;
}

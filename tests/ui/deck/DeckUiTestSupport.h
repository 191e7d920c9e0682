#pragma once

#include "ui/widgets/WidgetTestSupport.h"
#include "deck/TurntableManager.h"
#include "support/TemporaryAppData.h"

/** A deck whose parameter list ends early, as an older or foreign deck's might. */
class ShortDeck  : public Turntable
{
public:
    explicit ShortDeck (int count) : numShown (count) {}
    int getNumParameters() const override               { return numShown; }

private:
    const int numShown;
};

/** A set of decks that does not know the deck asking. */
struct StrangerOwner  : public TurntableOwner
{
    int indexOfDeck (const Turntable&) const override   { return -1; }
    int getNumDecks() const override                    { return 0; }
    void setFocus (Turntable&) override {}
};

/** The writes to a set of parameters, in order: which one, and the value it took. */
struct WriteLog  : public ParameterValueObject::Listener
{
    explicit WriteLog (std::initializer_list<MidiParam*> watched)
    {
        for (auto* parameter : watched)
        {
            objects.push_back (parameter->getValueObject());
            objects.back()->addListener (this);
        }
    }

    ~WriteLog() override
    {
        for (auto* object : objects)
            object->removeListener (this);
    }

    void valueObjectChanged (ParameterValueObject& changed) override
    {
        writes.push_back ({ &changed, changed.getValue() });
    }

    std::vector<ParameterValueObject*> objects;
    std::vector<std::pair<ParameterValueObject*, float>> writes;
};

/** Two decks and the style sheet as the default look. */
class DeckUiFixture  : public InstalledStyleSheet
{
protected:
    void SetUp() override
    {
        InstalledStyleSheet::SetUp();
        manager.makeDecks();
        deck = manager.getDeck (0);
    }

    TemporaryAppData appData;
    TurntableManager manager;
    Turntable* deck = nullptr;
};

/** The first and last row (inclusive) in which two renders differ; {-1, -1} when alike. */
inline std::pair<int, int> differingRows (const juce::Image& a, const juce::Image& b)
{
    std::pair<int, int> rows { -1, -1 };

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
            {
                if (rows.first < 0)
                    rows.first = y;
                rows.second = y;
                break;
            }

    return rows;
}

/** The bounds of the pixels for which the test holds. */
inline juce::Rectangle<int> pixelsWhere (const juce::Image& image, const std::function<bool (juce::Colour)>& test)
{
    juce::Rectangle<int> found;
    bool any = false;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (test (image.getPixelAt (x, y)))
            {
                found = any ? found.getUnion ({ x, y, 1, 1 }) : juce::Rectangle<int> (x, y, 1, 1);
                any = true;
            }

    return found;
}

/** A panel with its children as its container shows it, over the scheme's background. */
inline juce::Image panelShot (juce::Component& panel)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, panel.getWidth()), juce::jmax (1, panel.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (panel.findColour (StyleSheet::schemeBackgroundId));
    g.drawImageAt (panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f), 0, 0);
    return image;
}

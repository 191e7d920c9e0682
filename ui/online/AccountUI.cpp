#include "ui/online/AccountUI.h"

#include "base/style/StyleSheet.h"
#include "ui/online/NewsList.h"
#include "ui/online/SearchLayout.h"
#include "ui/online/UserProfileLayout.h"


namespace
{
    const char* const sectionTitles[] = { "NEWS", "MY ACCOUNT", "LATEST PRESETS" };

    constexpr int margin = 20, loginTop = 140, listTop = 50, listWidth = 200;
    constexpr int viewX = 250, viewY = 40, viewRightInset = 260, viewBottomInset = 50, sectionBottomInset = 40;
    constexpr int loginBottomInset = 100, listBottomInset = 70;

    constexpr float titlePoints = 17.0f, markerThickness = 10.0f;
    constexpr int titleInset = 24, markerX = 4;
    constexpr juce::uint8 highlightAlpha = 128;

    // Before its first layout the panel has a size of its own, which that layout replaces.
    constexpr int initialWidth = 400, initialHeight = 300;
}

AccountUI::AccountUI (InternalPlugin* plugin)
{
    sections.add (new NewsList());
    sections.add (new UserProfileLayout());
    sections.add (new SearchLayout (plugin));

    addAndMakeVisible (sectionSelector);
    addAndMakeVisible (loginLayout);
    addAndMakeVisible (sectionViewport);
    sectionViewport.setScrollBarsShown (true, false, false, false);

    sectionSelector.addChangeListener (this);
    loginLayout.addChangeListener (this);
    static_cast<UserProfileLayout*> (sections[profileSection])->addChangeListener (this);

    setRepaintsOnMouseActivity (true);
    setSize (initialWidth, initialHeight);
}

AccountUI::~AccountUI()
{
    static_cast<UserProfileLayout*> (sections[profileSection])->removeChangeListener (this);
    loginLayout.removeChangeListener (this);
    sectionSelector.removeChangeListener (this);
    sectionViewport.setViewedComponent (nullptr, false);

    // `sections` goes last of the members and deletes its sections last first.
}

void AccountUI::resized()
{
    setSize (panelWidth, panelHeight);

    const auto w = getWidth(), h = getHeight();
    const auto signedIn = sharedData->getUserId() != -1;

    loginLayout.setVisible (! signedIn);
    sectionSelector.setVisible (signedIn);
    loginLayout.setBounds (margin, loginTop, listWidth, h - loginBottomInset);
    sectionSelector.setBounds (margin, listTop, listWidth, h - listBottomInset);

    if (signedIn)
    {
        if (auto* section = sections[sectionSelector.selectedSection])
        {
            sectionViewport.setViewedComponent (section, false);
            section->setBounds (0, 0, w - viewRightInset, h - sectionBottomInset);
            section->setVisible (true);
            sectionViewport.setBounds (viewX, viewY, w - viewRightInset, h - viewBottomInset);
        }
    }

    sectionViewport.setVisible (signedIn);
}

void AccountUI::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::schemeBackgroundId));
}

void AccountUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    resized();
    repaint();
    sectionSelector.repaint();
}

//==============================================================================
int AccountUI::SectionSelector::sectionAt (float y) const
{
    const auto rowHeight = getHeight() / numSections;
    return rowHeight > 0 ? juce::roundToInt (y) / rowHeight : 0;
}

void AccountUI::SectionSelector::mouseDown (const juce::MouseEvent& e)
{
    selectedSection = sectionAt (e.position.y);
    repaint();
    sendChangeMessage();
}

void AccountUI::SectionSelector::paint (juce::Graphics& g)
{
    const auto w = getWidth(), rowHeight = getHeight() / numSections;
    g.setFont (titlePoints);

    for (int row = 0; row < numSections; ++row)
    {
        const auto y = row * rowHeight;
        auto titleColour = findColour (StyleSheet::schemeTextId);

        if (row == selectedSection)
        {
            g.setColour (findColour (StyleSheet::schemeRaisedId).withAlpha (highlightAlpha));
            g.fillRect (markerX, y, w, rowHeight);
            titleColour = findColour (StyleSheet::schemeAccentId);
            g.setColour (titleColour);
            g.drawLine ((float) markerX, (float) y, (float) markerX, (float) (y + rowHeight), markerThickness);
        }

        g.setColour (titleColour);
        g.drawText (sectionTitles[row], titleInset, y, w, rowHeight, juce::Justification::centredLeft, true);
    }
}

#include "ui/windows/ScanForAudioUI.h"

#include "base/style/StyleSheet.h"

namespace
{
    // The heading is drawn softer than the list's own text.
    constexpr juce::uint8 headingAlpha = 178;
    constexpr float headingHeight = 15.0f;
}

ScanForAudioUI::ScanForAudioUI (LibraryManager* libraryManager)
    : manager (libraryManager)
{
    addAndMakeVisible (scanButton);
    scanButton.addListener (this);

    addAndMakeVisible (folderList);

    if (manager != nullptr)
        folderList.setPath (manager->scanFolders);

    // The list draws its selected rows in the text editor's highlight colour.
    folderList.setColour (juce::TextEditor::highlightColourId, getLookAndFeel().findColour (StyleSheet::schemePanelId));

    setSize (defaultWidth, defaultHeight);
}

void ScanForAudioUI::paint (juce::Graphics& g)
{
    g.setColour (getLookAndFeel().findColour (StyleSheet::schemeTextId).withAlpha (headingAlpha));
    g.setFont (juce::Font (headingHeight, juce::Font::italic));
    g.drawText ("Folders to Scan", juce::Rectangle<int> (10, 10, getWidth() - 20, (int) headingHeight),
                juce::Justification::centred, true);
}

void ScanForAudioUI::resized()
{
    folderList.setBounds (10, 30, getWidth() - 20, getHeight() - 70);
    scanButton.setBounds (getWidth() / 2 - 25, getHeight() - 30, 50, 20);
}

void ScanForAudioUI::buttonClicked (juce::Button*)
{
    if (manager == nullptr)
        return;

    const auto path = folderList.getPath();
    juce::StringArray folders;

    for (int i = 0; i < path.getNumPaths(); ++i)
        folders.add (path[i].getFullPathName());

    manager->rescanFolders (folders);
}

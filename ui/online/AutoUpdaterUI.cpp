#include "ui/online/AutoUpdaterUI.h"

#include "appdata/MySharedData.h"
#include "appdata/UserRecordFile.h"
#include "base/style/StyleSheet.h"
#include "params/model/NoticeSink.h"
#include "platform/UpdatePlatform.h"
#include "service/ServiceSession.h"
#include "service/updates/AutoUpdater.h"
#include "service/updates/UpdatesFolder.h"

#include <ProductIdentity.h>

namespace
{
    const juce::String versionsPath ("updates/get_all_current_versions/");

    // The table sits this far in from the panel's left and right edges.
    constexpr int sideMargin = 20;
    constexpr int cellHeight = 20;
    constexpr int cellGap = 2;
    constexpr int headerY = 10;
    // Room kept below the last row.
    constexpr int bottomMargin = 45;

    constexpr float textPoints = 15.0f;
    constexpr float headerPoints = 12.0f;

    // Each row's cells are drawn this much further round the colour wheel than the row above.
    constexpr float rowHueStep = 0.02f;
    constexpr juce::uint8 cellAlpha = 230;

    // The available version of a product the service has not told about.
    const juce::String unknownVersion ("-");

    // The dots of "Checking Online" grow by one every quarter of a second, from one to four.
    constexpr juce::uint32 dotCycleMs = 1000;
    constexpr juce::uint32 dotStepMs = 250;

    const juce::Colour downloadColour (0xFFFFA500);
    const juce::Colour installColour (0xFF0000FF);
    const juce::Colour updateColour (0xFF008000);
    const juce::Colour updateRaisedColour (0xFF9ACD32);
    const juce::Colour upToDateRaisedColour (0xFFD3D3D3);

    juce::String productOf (const juce::ValueTree& row)
    {
        return row["product"].toString();
    }

    juce::String productIdentifierOf (const juce::ValueTree& row)
    {
        return makeIdentifierSafe (productOf (row));
    }

    float availableVersionOf (const juce::ValueTree& row)
    {
        return (float) row["version"].toString().getDoubleValue();
    }

    juce::File installerOf (const juce::ValueTree& row)
    {
        return UpdatesFolder::installerFor (row["download"].toString());
    }

    void setLook (juce::TextButton& button, const juce::String& text, juce::Colour raised)
    {
        button.setButtonText (text);
        button.setColour (StyleSheet::schemeRaisedId, raised);
    }

    void setTextColour (juce::TextButton& button, juce::Colour colour)
    {
        // The style sheet writes button texts in the "on" colour, the framework in the "off" one.
        button.setColour (juce::TextButton::textColourOffId, colour);
        button.setColour (juce::TextButton::textColourOnId, colour);
    }
}

/** The table's four columns: product, installed version, available version, action. */
struct AutoUpdaterUI::Columns
{
    explicit Columns (int panelWidth)  : width ((float) (panelWidth - 2 * sideMargin) * 0.25f) {}

    int x (int column) const                { return (int) ((float) column * width + (float) sideMargin); }
    int cellWidth() const                   { return (int) (width - (float) cellGap); }
    juce::Rectangle<int> cell (int column, int y) const   { return { x (column), y, cellWidth(), cellHeight }; }

    const float width;
};

//==============================================================================
AutoUpdaterUI::Environment AutoUpdaterUI::Environment::ofProgram()
{
    Environment e;
    e.now = [] { return juce::Time::getCurrentTime(); };
    e.millisecondCounter = [] { return juce::Time::getMillisecondCounter(); };
    e.canRunInstallers = UpdatePlatform::canRunInstallers;
    e.launch = UpdatePlatform::launchInstaller;
    e.reveal = UpdatePlatform::revealInstaller;
    e.confirm = [] (const juce::String& question, std::function<void (bool)> answer)
    {
        const auto options = juce::MessageBoxOptions().withIconType (juce::MessageBoxIconType::QuestionIcon)
                                                      .withTitle ("Install Update")
                                                      .withMessage (question)
                                                      .withButton ("Install")
                                                      .withButton ("Cancel");

        // The first button answers 1, the second 0.
        juce::AlertWindow::showAsync (options, [answer] (int result) { answer (result == 1); });
    };
    return e;
}

AutoUpdaterUI::AutoUpdaterUI (AutoUpdater* updaterToKeep, juce::ValueTree installed, Environment environmentToUse)
    : updater (updaterToKeep),
      installedTree (std::move (installed)),
      environment (std::move (environmentToUse))
{
    UpdatesFolder::removeOldInstallers (environment.now());

    service.addChangeListener (this);
    askForVersions();

    addChildComponent (tryAgainButton);
    tryAgainButton.addListener (this);

    setSize (defaultWidth, defaultHeight);
    startTimer (refreshIntervalMs);
}

AutoUpdaterUI::~AutoUpdaterUI()
{
    stopTimer();
    service.removeChangeListener (this);
}

//==============================================================================
void AutoUpdaterUI::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &service)
        return;

    service.purgeOldResponses();

    // Only the versions answer makes rows: finished downloads and other answers announce themselves too.
    const auto response = service.getResponse (ServiceSession::serviceUrl (versionsPath));

    if (response.tree.getNumChildren() > 0)
        versionsTree = response.tree;

    refreshRows();
    repaint();
}

void AutoUpdaterUI::timerCallback()
{
    if (getNumRows() == 0 && ! isOffline())
    {
        if (versionsUnanswered())
            showOffline (true);
        else if (! service.isThreadRunning())
            askForVersions();
    }

    refreshRows();
    repaint();
}

void AutoUpdaterUI::askForVersions()
{
    // The service's clock stamps the answers; the framework's counter times the wait.
    askedAt = ServiceSession::now();
    askedAtMs = juce::Time::getMillisecondCounter();
    service.getCurrentVersions();
}

bool AutoUpdaterUI::versionsUnanswered() const
{
    // A refused or failed connection leaves an answer without any text; a server that never
    // answers leaves the request waiting.
    const auto response = service.getResponse (ServiceSession::serviceUrl (versionsPath));
    const auto answeredEmpty = response.request.toString (false).isNotEmpty() && response.text.isEmpty()
                            && response.receivedAt >= askedAt;
    return answeredEmpty || juce::Time::getMillisecondCounter() - askedAtMs > offlineAfterMs;
}

void AutoUpdaterUI::showOffline (bool offline)
{
    constexpr int tryAgainWidth = 100;
    tryAgainButton.setBounds (getLocalBounds().withSizeKeepingCentre (tryAgainWidth, cellHeight).translated (0, 2 * cellHeight));
    tryAgainButton.setVisible (offline);
    repaint();
}

//==============================================================================
void AutoUpdaterUI::refreshRows()
{
    const Columns columns (getWidth());

    for (int i = 0; i < getNumRows(); ++i)
    {
        const auto row = versionsTree.getChild (i);
        const auto y = firstRowY + rowPitch * i;

        // Controls are made once per row and kept when a later answer has fewer rows.
        if (i == actionButtons.size())
            addRowControls (row, columns, y);

        updateButton (*actionButtons[i], row);
        actionButtons[i]->setBounds (columns.cell (3, y));
    }

    const auto bottom = firstRowY + rowPitch * getNumRows() + bottomMargin;

    if (bottom > getHeight())
        setSize (getWidth(), bottom);
}

void AutoUpdaterUI::addRowControls (const juce::ValueTree& row, const Columns& columns, int y)
{
    auto* link = productLinks.add (std::make_unique<juce::HyperlinkButton>());
    link->setMouseCursor (juce::MouseCursor::PointingHandCursor);

    if (const auto site = AutoUpdater::getWebSiteAddress(); site.isNotEmpty())
    {
        const auto page = site + "products/" + productIdentifierOf (row);
        link->setURL (juce::URL (page));
        link->setTooltip (page);
    }

    link->setButtonText (productOf (row));
    addAndMakeVisible (link);
    link->setBounds (columns.cell (0, y));

    auto* button = actionButtons.add (std::make_unique<juce::TextButton> ("Download", "Download"));
    button->setColour (juce::TextButton::buttonColourId, downloadColour);
    button->setToggleState (true, juce::dontSendNotification);
    addAndMakeVisible (button);
    button->setConnectedEdges (juce::Button::ConnectedOnLeft);
    button->addListener (this);
}

void AutoUpdaterUI::updateButton (juce::TextButton& button, const juce::ValueTree& row)
{
    const auto installer = installerOf (row);
    const auto installerPresent = installer != juce::File() && installer.existsAsFile();

    if (! isInstalled (row))
    {
        if (installerPresent)
        {
            button.setButtonText ("Install");
            setTextColour (button, findColour (StyleSheet::schemeAccentId));
        }
        else
        {
            button.setButtonText ("Download");
        }

        return;
    }

    const auto installed = installedVersionOf (row);
    const auto available = availableVersionOf (row);

    if (installed < available)
    {
        if (installerPresent)
        {
            setLook (button, "Install", updateColour);
            button.setColour (juce::TextButton::buttonColourId, installColour);
            setTextColour (button, findColour (StyleSheet::schemeAccentId));
        }
        else
        {
            setLook (button, "Get Update", updateRaisedColour);
            button.setColour (juce::TextButton::buttonColourId, updateColour);
        }

        button.setToggleState (true, juce::dontSendNotification);
    }
    else if (installed == available)
    {
        setLook (button, "Up To Date", upToDateRaisedColour);
        button.setEnabled (false);

        // The installed build is the newest: an installer for it has done its work.
        if (installerPresent)
            installer.deleteFile();
    }
}

bool AutoUpdaterUI::isInstalled (const juce::ValueTree& row) const
{
    const auto identifier = productIdentifierOf (row);
    return identifier.isNotEmpty() && installedTree.getChildWithName (identifier).isValid();
}

float AutoUpdaterUI::installedVersionOf (const juce::ValueTree& row) const
{
    const auto identifier = productIdentifierOf (row);

    if (identifier.isEmpty())
        return 0.0f;

    return (float) (double) installedTree.getChildWithName (identifier).getProperty ("version", 0.0);
}

//==============================================================================
void AutoUpdaterUI::paint (juce::Graphics& g)
{
    updateShiftedColours();
    const Columns columns (getWidth());

    if (getNumRows() == 0)
        paintWaiting (g);

    paintHeader (g, columns);

    for (int i = 0; i < getNumRows(); ++i)
        paintRow (g, columns, i);

    // Without an answer the table still knows one installed product: the program running it.
    if (getNumRows() == 0)
        paintRunningProgram (g, columns);
}

void AutoUpdaterUI::paintWaiting (juce::Graphics& g)
{
    g.setColour (findColour (StyleSheet::schemeTextId));
    g.setFont (textPoints);

    if (isOffline())
    {
        g.drawText ("Offline", getLocalBounds(), juce::Justification::centred, true);
        return;
    }

    const auto dotCount = (int) ((environment.millisecondCounter() % dotCycleMs) / dotStepMs) + 1;
    const auto dots = juce::String::repeatedString (".", dotCount);
    g.drawText (dots + " Checking Online " + dots, getLocalBounds(), juce::Justification::centred, true);
}

void AutoUpdaterUI::paintHeader (juce::Graphics& g, const Columns& columns)
{
    g.setColour (findColour (StyleSheet::schemeTextId));
    g.setFont (juce::Font (headerPoints, juce::Font::italic));

    const char* const titles[] = { "Software", "Installed", "Available" };

    for (int column = 0; column < (int) std::size (titles); ++column)
        g.drawText (titles[column], columns.x (column), headerY, (int) columns.width, cellHeight,
                    juce::Justification::centred, true);
}

void AutoUpdaterUI::paintRow (juce::Graphics& g, const Columns& columns, int i)
{
    const auto row = versionsTree.getChild (i);

    // The product's name is its link, a child of its own.
    paintCells (g, columns, i, { juce::String(), juce::String (installedVersionOf (row), 2), juce::String (availableVersionOf (row), 2) });
}

void AutoUpdaterUI::paintRunningProgram (juce::Graphics& g, const Columns& columns)
{
    paintCells (g, columns, 0, { juce::String (ProductIdentity::productName), juce::String (MySharedData::getVersionNumber(), 2), unknownVersion });
}

void AutoUpdaterUI::paintCells (juce::Graphics& g, const Columns& columns, int i, const std::array<juce::String, 3>& texts)
{
    const auto y = firstRowY + rowPitch * i;
    const auto cellColour = findColour (StyleSheet::schemeDeepBackgroundId).withRotatedHue (rowHueStep * (float) i)
                                                                          .withAlpha (cellAlpha);

    for (int k = 0; k < (int) texts.size(); ++k)
    {
        const auto cell = columns.cell (k, y);
        g.setColour (cellColour);
        g.fillRect (cell);
        g.setColour (findColour (StyleSheet::schemeTextId));
        g.setFont (textPoints);
        g.drawText (texts[(size_t) k], cell, juce::Justification::centred, true);
    }
}

//==============================================================================
void AutoUpdaterUI::buttonClicked (juce::Button* button)
{
    if (button == &tryAgainButton)
    {
        showOffline (false);
        askForVersions();
        return;
    }

    const auto index = actionButtons.indexOf (dynamic_cast<juce::TextButton*> (button));

    if (index < 0)
        return;

    const auto row = versionsTree.getChild (index);
    const auto installer = installerOf (row);

    // A row whose address the program refuses has no installer and no action.
    if (installer == juce::File())
        return;

    if (! installer.existsAsFile())
        service.downloadToFile (juce::URL (row["download"].toString()), installer);
    else
        offerToInstall (row, installer);
}

void AutoUpdaterUI::offerToInstall (const juce::ValueTree& row, const juce::File& installer)
{
    if (! environment.canRunInstallers())
    {
        environment.reveal (installer);
        NoticeSink::show (runItYourselfNotice);
        return;
    }

    const auto sha256 = row["sha256"].toString().trim();

    // Installers are programs from outside: without the service's checksum the user judges the file.
    if (! UpdatesFolder::isChecksum (sha256))
    {
        environment.reveal (installer);
        NoticeSink::show (unverifiedNotice);
        return;
    }

    if (askingToInstall)
        return;

    askingToInstall = true;
    const auto question = "Install " + productOf (row) + " with \"" + installer.getFileName() + "\"?";
    juce::Component::SafePointer<AutoUpdaterUI> panel (this);

    environment.confirm (question, [panel, installer, sha256] (bool agreed)
    {
        if (auto* p = panel.getComponent())
        {
            p->askingToInstall = false;

            if (agreed)
                p->install (installer, sha256);
        }
    });
}

void AutoUpdaterUI::install (const juce::File& installer, const juce::String& sha256)
{
    // Checked right before it runs, so that the file started is the file checked.
    const auto check = UpdatesFolder::checkInstaller (installer, sha256);

    if (check == UpdatesFolder::Check::unreadable)
    {
        NoticeSink::show (unreadableNotice);
        return;
    }

    if (check == UpdatesFolder::Check::differs)
    {
        installer.deleteFile();
        NoticeSink::show (damagedNotice);
        return;
    }

    if (! environment.launch (installer))
    {
        service.sendErrorEmail ("ERROR", "Could not run installer");
        installer.deleteFile();
        return;
    }

    NoticeSink::show (installNotice);

    // Hiding the panel closes its window, which deletes the panel.
    setVisible (false);
}

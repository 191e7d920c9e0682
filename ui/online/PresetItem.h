#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One row of the search results' entry column: a preset of the browsed effect or a store
    audio clip.

    The row reads its entry on every paint: a play mark on the left when there is something to
    preview, the name, and on the right a mark saying what a press there does: a cloud (the file
    is in the store, not on disk), a lock (it has to be bought; a dollar while the mouse is on
    the mark) or a tick (a clip whose full file is on disk). A press on the play mark previews
    the entry in the shared preview player; a drag carries its file or link. Selection, purchase
    and download are the column view's, which hears the same presses.

    While the mouse is over the row it glows, and after the mouse leaves the glow fades out over
    about half a second, driven by a 10 ms timer.
*/
class PresetItem  : public ColorShiftingComponent,
                    public juce::Timer,
                    public juce::DragAndDropContainer
{
public:
    explicit PresetItem (juce::ValueTree preset);
    ~PresetItem() override;

    /** The file on disk this entry stands for (from its link, its own paths or the presets
        folder), which need not exist.
    */
    juce::File findLocalFile() const;

    /** Whether the entry's file is on disk. */
    bool isLocal() const                            { return findLocalFile().existsAsFile(); }

    /** Whether a play mark is shown, so that a press on it previews something. */
    bool hasPreview() const;

    /** The icon of the right mark (an `IconSet` position), or -1 for none: the cloud when the
        file is in the store only, else for a preset nothing when the user may use it, for a
        clip the tick when its full file is known; otherwise the lock, or the price while the
        mouse is on the mark.
    */
    int rightMarkIcon (bool mouseOnMark) const;

    /** What a drag of this entry carries: its "path", else "download_link", else "preview_link". */
    juce::String getDragDescription() const;

    /** The picture that follows the mouse during a drag: the entry's name on a small box. */
    juce::Image createDragImage() const;

    /** The audio file extensions a preview plays, compared with their case. */
    static bool isAudioExtension (const juce::File& file);

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void timerCallback() override;

    /** The entry shown; the column may point the row at another entry of its list. */
    juce::ValueTree presetTree;

    /** Timer ticks since the mouse last was over the row; the glow has faded at `fadeTicks`. */
    int flashCounter = 100;

    /** Set by the column for its selected entry. */
    bool selected = false;

    /** The width of the play mark on the left and of the buy or download mark on the right. */
    static constexpr int markWidth = 20;

    /** Ticks of the fade after the mouse leaves (at `fadeIntervalMs`, about half a second). */
    static constexpr int fadeTicks = 50;
    static constexpr int fadeIntervalMs = 10;

    /** A drag starts once the mouse has moved this far from the press. */
    static constexpr int dragThreshold = 10;

private:
    juce::String displayName() const;
    juce::Colour rowColour (bool local, bool hasLink);
    bool mouseIsOnRightMark() const;
    void preview();

    juce::SharedResourcePointer<MySharedData> shared;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetItem)
};

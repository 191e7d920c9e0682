/*
 * Keeps the maker of preview players in one static slot: setMaker fills it, and make calls what it
 * finds there or returns null.
 */
#include "appdata/PreviewPlayer.h"

#include "base/shell/InstalledHook.h"

namespace
{
    InstalledHook<std::unique_ptr<PreviewPlayer>()>& previewMaker()
    {
        static InstalledHook<std::unique_ptr<PreviewPlayer>()> hook;
        return hook;
    }
}

void PreviewPlayer::setMaker (Maker newMaker)
{
    previewMaker().install (std::move (newMaker));
}

std::unique_ptr<PreviewPlayer> PreviewPlayer::make()
{
    const auto maker = previewMaker().get();
    return maker != nullptr ? maker() : nullptr;
}

#pragma once

class InternalPlugin;

/** What the views do when a processor ends (`InternalPlugin::setViewClosingHook`): its plug-in
    windows and the settings windows whose processor is gone close at once; when the root
    processor ends, every plug-in window (the last opened first) and every settings window.
    Message thread.
*/
void closeWindowsOfEndingProcessor (InternalPlugin& processor);

#pragma once

class InternalPlugin;

/** What the views do when a processor ends (`InternalPlugin::setViewClosingHook`): its plug-in
    windows and the settings windows whose processor is gone close at once. The windows of other
    processors stay, those of another instance of the program in the same host among them.
    Message thread.
*/
void closeWindowsOfEndingProcessor (InternalPlugin& processor);

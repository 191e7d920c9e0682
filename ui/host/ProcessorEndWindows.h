#pragma once

class InternalPlugin;

/** What the views do when a processor ends (`InternalPlugin::setViewClosingHook`): its plug-in
    windows and the settings windows whose processor is gone close at once. The windows of other
    processors stay, those of another instance of the program in the same host among them.
    On the message thread or under its lock; called elsewhere, it touches no window: the plug-in
    windows let go of the processor at once and every window closes on the message thread later.
*/
void closeWindowsOfEndingProcessor (InternalPlugin& processor);

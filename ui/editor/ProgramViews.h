#pragma once

/** Installs every view that a lower layer asks for through a hook: the program processor's
    editor and set-up panel, the decks' panels and panel chooser, the effects' and the sample
    player's own panels and the window "Manage Plugins" opens. Each deliverable's start-up code calls it once, before a
    host or the program asks for the first editor; calling it again changes nothing.
*/
void installProgramViews();

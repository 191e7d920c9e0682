#pragma once

/** Installs the maker that gives each internal effect its own panel (`InternalEffect::
    createPanel`), picked by the effect's type number. An effect without a row gives none, and
    the rack shows its parameters instead.
*/
void installEffectPanels();

#pragma once

#include "effects/base/InternalEffect.h"

#include <memory>

/** A new internal effect of the given type number, its parameters registered; none for a number
    that names no effect built into this program.
*/
std::unique_ptr<InternalEffect> createInternalEffect (int effectTypeNumber);

/** Hands every parameter of the effect's array that the framework does not list yet to the
    framework's parameter list (which gives it its index) and makes the effect a listener of it.
    A second call finds nothing left to register.
*/
void registerEffectParameters (InternalEffect& effect);

#pragma once

#include "platform/aax/AaxPluginIdentity.h"

/** The identity the AAX module registers, made from the product's identity. The texts it points
    to live as long as the module.
*/
AaxPluginIdentity quorlaneAaxIdentity (const AaxEffectFactories& factories);

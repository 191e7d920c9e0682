#pragma once

/** How much of a parameter's name the program's controls and their menus show: all of it (no
    parameter name is this long). The controls fit the name by its font, never by cutting it.
*/
inline constexpr int shownNameLength = 64;

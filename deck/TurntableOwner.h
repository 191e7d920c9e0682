#pragma once

#include "deck/TurntableFocus.h"

class Turntable;

/** What a deck asks of the set of decks that made it: its place among them, how many there are,
    and to be brought to the front. Message thread, except `indexOfDeck`, which only reads.
*/
class TurntableOwner
{
public:
    virtual ~TurntableOwner() = default;

    /** The deck's position in the set; -1 when it is not in it. */
    virtual int indexOfDeck (const Turntable& deck) const = 0;

    virtual int getNumDecks() const = 0;

    /** Points the set's focus at the deck's effects host. */
    virtual void setFocus (Turntable& deck) = 0;

    /** The set's "focused item", shared with its decks; none by default. */
    virtual TurntableFocus::Ptr getFocusedItem() const      { return nullptr; }
};

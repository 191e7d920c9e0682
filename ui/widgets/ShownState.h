#pragma once

#include <tuple>

/**
    What a view last drew from values the audio side publishes. The view's timer hands it the
    values it would draw now and repaints only when they differ from the ones last shown, so a
    view with nothing moving costs no drawing at all.
*/
template <typename... Values>
class ShownState
{
public:
    /** True, and the values kept as shown, when they differ from the last ones (or none were
        shown yet).
    */
    bool changeTo (Values... now)
    {
        auto next = std::make_tuple (now...);

        if (hasShown && next == shown)
            return false;

        shown = std::move (next);
        hasShown = true;
        return true;
    }

private:
    std::tuple<Values...> shown {};
    bool hasShown = false;
};

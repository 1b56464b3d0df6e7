/*
 * Works out the card's folding frames' heights after a caption click, as pure functions on a copy
 * of State that the caller stores back. Each toggle moves a height in 50- or 100-twip steps from
 * one bound toward another, keeps the old value when no step fits, and flips the open flag. The
 * shows and awards frames split the shared space between them.
 */
#include "dogframes.h"

#include <algorithm>
#include <cmath>

namespace dogframes {

namespace {

// The last of from, from + step, ... that is not above `limit`; `fallback` when none is.
int lastUpTo(int from, int step, int limit, int fallback)
{
    // Example: from 260 with step 50 up to 1955 gives 260 + 1695 / 50 * 50 = 1910, since integer
    // division drops the part-step.
    return from > limit ? fallback : from + (limit - from) / step * step;
}

// The last of from, from - step, ... that is not below `floor`; `fallback` when none is.
int lastDownTo(int from, int step, int floor, int fallback)
{
    return from < floor ? fallback : from - (from - floor) / step * step;
}

int half(int space)
{
    // Halves are rounded away from zero, so 5191 gives 2596.
    return int(std::lround(space / 2.0));
}

} // namespace

State toggleOrigin(State state)
{
    // Folding gives lastDownTo(1955, 50, 260) = 305 and opening gives 1910.
    state.origin = state.originOpen ? lastDownTo(1955, 50, StepStart, state.origin)
                                    : lastUpTo(StepStart, 50, 1955, state.origin);
    state.originOpen = !state.originOpen;
    return state;
}

State toggleOwner(State state)
{
    state.owner = state.ownerOpen ? lastDownTo(1815, 50, StepStart, state.owner)
                                  : lastUpTo(StepStart, 50, 1815, state.owner);
    state.ownerOpen = !state.ownerOpen;
    return state;
}

// With the awards open the two share the space; else the shows may take it all.
State toggleShows(State state, int space)
{
    const int target = state.awardsOpen ? half(space) : space;
    state.shows = state.showsOpen ? lastDownTo(target, 50, StepStart, state.shows)
                                  : lastUpTo(StepStart, 50, target, state.shows);
    state.showsOpen = !state.showsOpen;
    // The awards frame takes whatever height the shows frame leaves.
    if (state.awardsOpen)
        state.awards = space - state.shows;
    return state;
}

State toggleAwards(State state, int space)
{
    const int middle = half(space);
    if (!state.awardsOpen) {
        if (!state.showsOpen) {
            if (space - 200 >= 400)
                state.awards = space - lastDownTo(space - 200, 100, 400, space - 200);
        } else if (space - 250 >= middle) {
            // With space 5000: shows = lastDownTo(4750, 100, 2500) = 2550, so awards gets 2450.
            state.shows = lastDownTo(space - 250, 100, middle, space - 250);
            state.awards = space - state.shows;
        }
    } else {
        // Zero when no step fits, so the clamp below leaves only the caption.
        state.awards = 0;
        if (!state.showsOpen) {
            if (400 <= space - 200)
                state.awards = space - lastUpTo(400, 100, space - 200, 400);
        } else if (middle <= space - 250) {
            state.shows = lastUpTo(middle, 100, space - 250, middle);
            state.awards = space - state.shows;
        }
        state.awards = std::max(state.awards, CaptionHeight);
    }
    state.awardsOpen = !state.awardsOpen;
    return state;
}

int awardsListHeight(int awardsFrame)
{
    // A result of -1 tells the caller to keep the list's height.
    return awardsFrame > 550 ? awardsFrame - 550 : -1;
}

int showsListHeight(int showsFrame)
{
    return showsFrame > 1320 ? showsFrame - 1320 : showsFrame;
}

} // namespace dogframes

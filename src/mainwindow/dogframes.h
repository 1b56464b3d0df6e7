#pragma once

// The four folding frames of the dog card, in twips: their heights and Lefts
// after a toggle, as the stepwise folding of the original leaves them. The
// steps themselves are not shown one by one; only where they end counts.
namespace dogframes {

constexpr int ExpandedLeft = 120;
constexpr int CollapsedLeft = 260;
constexpr int StepStart = 260; // the smallest height any step sets
// A collapsed frame still shows its caption, so it can be opened again.
constexpr int CaptionHeight = 260;

struct State
{
    int origin = 1935; // "Původ"
    int owner = 1815;  // "Majitel"
    int shows = 2655;  // "Účast ve výstavách a soutěžích"
    int awards = 2535; // "Ocenění"
    bool originOpen = true;
    bool ownerOpen = true;
    bool showsOpen = true;
    bool awardsOpen = true;
};

// The heights after a click on a frame's caption box, which folds an open
// frame and opens a folded one. `space` is S, the height the shows and
// awards frames share.
State toggleOrigin(State state);
State toggleOwner(State state);
State toggleShows(State state, int space);
State toggleAwards(State state, int space);

inline int leftOf(bool open)
{
    return open ? ExpandedLeft : CollapsedLeft;
}

// The list in a frame of that height: the awards list 550 less once the frame
// is over 550 (else unchanged: -1), the shows list 1320 less once over 1320
// (else the frame's whole height).
int awardsListHeight(int awardsFrame);
int showsListHeight(int showsFrame);

} // namespace dogframes

// How long a caller may still wait, in all, for entries that other programs
// hold for a moment (a virus scanner opens every new file it sees). Every
// pause between two tries is taken from it, so a file held for good delays
// the caller by the budget at most.
#pragma once

struct WaitBudget {
  unsigned long milliseconds = 0;
};

// Sleeps `wanted` milliseconds, or what is left of the budget when that is
// less, and takes it from the budget; false, without sleeping, when nothing
// is left.
bool waitFromBudget(WaitBudget& budget, unsigned long wanted);

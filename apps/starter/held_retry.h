// Moves and removals that another program refuses for a moment are tried
// again. A virus scanner opens every new executable for tens to hundreds of
// milliseconds, often without sharing deletion; a first refusal must not
// throw a whole update away.
#pragma once

#include "wait_budget.h"

#include <algorithm>

enum class Attempt { done, held, failed };

// The pauses between tries: 10 ms, doubling, at most 200 ms.
constexpr unsigned long kFirstRetryPauseMs = 10;
constexpr unsigned long kLongestRetryPauseMs = 200;

// Calls `attempt` until it is done or fails for a lasting cause, pausing
// between tries while it answers held and `budget` lasts. `onFirstHold` is
// called once, before the first pause, when there is one. True when done.
template <typename Try, typename OnHold>
bool retryWhileHeld(WaitBudget& budget, Try attempt, OnHold onFirstHold) {
  for (unsigned long pause = kFirstRetryPauseMs, tries = 1;; ++tries) {
    const Attempt result = attempt();
    if (result != Attempt::held)
      return result == Attempt::done;
    if (budget.milliseconds == 0)
      return false;
    if (tries == 1)
      onFirstHold();
    if (!waitFromBudget(budget, pause))
      return false;
    pause = std::min(pause * 2, kLongestRetryPauseMs);
  }
}

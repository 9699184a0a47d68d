/*
 * Each pause is min(wanted, left): wanting 50 with 30 left sleeps 30, leaving 0.
 */
#include "wait_budget.h"

#include <windows.h>

bool waitFromBudget(WaitBudget& budget, unsigned long wanted) {
  if (budget.milliseconds == 0)
    return false;
  const unsigned long pause = wanted < budget.milliseconds ? wanted : budget.milliseconds;
  Sleep(pause);
  budget.milliseconds -= pause;
  return true;
}

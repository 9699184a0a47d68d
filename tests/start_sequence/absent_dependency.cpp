/*
 * Something for a fixture to import from this library: it returns 5.
 */
#include "absent_dependency.h"

int absentDependency() {
  return 5;
}

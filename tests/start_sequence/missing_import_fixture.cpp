// A start module whose main would be found, but which imports a library that
// lies nowhere the launcher looks: its load fails.
#include "absent_dependency.h"

extern "C" __declspec(dllexport) int main(int, char**) {
  return absentDependency();
}

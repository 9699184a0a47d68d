#include "renderer_crash.h"

namespace {
// Read through a volatile, so the compiler cannot see the null and replace
// the write with a trap of another kind.
int* volatile nowhere = nullptr;
}  // namespace

void crashRenderer() {
  *nowhere = 1;  // crash site: renderer
}

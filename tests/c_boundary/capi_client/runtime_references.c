/*
 * Counts the references this client holds on structs made by the runtime. received counts every
 * non-null struct that arrives. held rises when a struct arrives or gains an add_ref, and falls
 * when one is released or handed over. A held count of 0 at the end means every reference was
 * given back.
 */
#include "runtime_references.h"

static volatile LONG received_count;
static volatile LONG held_count;

void* runtime_ref_received(void* runtime_struct) {
  if (runtime_struct) {
    InterlockedIncrement(&received_count);
    InterlockedIncrement(&held_count);
  }
  return runtime_struct;
}

void runtime_ref_release(void* runtime_struct) {
  cef_base_t* base = (cef_base_t*)runtime_struct;
  if (!base)
    return;
  InterlockedDecrement(&held_count);
  base->release(base);
}

void runtime_ref_add(void* runtime_struct) {
  cef_base_t* base = (cef_base_t*)runtime_struct;
  InterlockedIncrement(&held_count);
  base->add_ref(base);
}

void* runtime_ref_hand_over(void* runtime_struct) {
  /* Only the count changes here: the reference itself goes to the runtime with the argument, so it
     is not released. */
  if (runtime_struct)
    InterlockedDecrement(&held_count);
  return runtime_struct;
}

long runtime_refs_received(void) {
  return received_count;
}

long runtime_refs_held(void) {
  return held_count;
}

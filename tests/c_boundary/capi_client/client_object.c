/*
 * Gives each struct this client makes for CEF a hidden header in front of it, in the same calloc
 * block, holding its reference count, a destroyed flag and its on_destroy callback. The add_ref,
 * release and has_one_ref functions put into the struct's cef_base_t find that header by stepping
 * back HEADER_SPACE bytes. Every call to them also bumps a process-wide counter. The release that
 * reaches 0 marks the object destroyed and runs on_destroy but keeps the block. Any later release
 * is only counted. client_object_totals copies all the counters for the final checks.
 */
#include "client_object.h"

#include <stdlib.h>

typedef struct object_header {
  volatile LONG references;
  volatile LONG destroyed;
  void (*on_destroy)(cef_base_t* self);
} object_header;

/* The header sits in front of the CEF struct, rounded up so the struct keeps
 * the alignment that malloc gave the block. */
#define HEADER_SPACE ((sizeof(object_header) + 15) & ~(size_t)15)

static volatile LONG created_count;
static volatile LONG destroyed_count;
static volatile LONG add_ref_count;
static volatile LONG release_count;
static volatile LONG late_release_count;

/* Valid only for pointers returned by client_object_create. If sizeof(object_header) were 24,
   HEADER_SPACE would be (24 + 15) & ~15 = 32, so the header starts 32 bytes before the struct. */
static object_header* header_of(const void* object) {
  return (object_header*)((char*)object - HEADER_SPACE);
}

static void CEF_CALLBACK object_add_ref(cef_base_t* self) {
  InterlockedIncrement(&add_ref_count);
  InterlockedIncrement(&header_of(self)->references);
}

static int CEF_CALLBACK object_release(cef_base_t* self) {
  object_header* header = header_of(self);
  InterlockedIncrement(&release_count);
  /* A release after destruction returns 0 and leaves the count at 0, so the count never goes
     negative and on_destroy never runs twice. */
  if (header->destroyed) {
    InterlockedIncrement(&late_release_count);
    return 0;
  }
  if (InterlockedDecrement(&header->references) != 0)
    return 0;
  /* The flag is set before on_destroy, so a release of this same object made from inside
     on_destroy is counted as late instead of destroying it again. */
  header->destroyed = 1;
  InterlockedIncrement(&destroyed_count);
  if (header->on_destroy)
    header->on_destroy(self);
  return 1;
}

static int CEF_CALLBACK object_has_one_ref(cef_base_t* self) {
  return header_of(self)->references == 1;
}

void* client_object_create(size_t struct_size, void (*on_destroy)(cef_base_t* self)) {
  /* calloc zeroes the block, so destroyed starts at 0 and every struct callback not set below is
     null. */
  char* block = (char*)calloc(1, HEADER_SPACE + struct_size);
  cef_base_t* base;
  if (!block)
    abort();
  base = (cef_base_t*)(block + HEADER_SPACE);
  base->size = struct_size;
  base->add_ref = object_add_ref;
  base->release = object_release;
  base->has_one_ref = object_has_one_ref;
  /* The caller owns this first reference, so one release with no add_ref destroys the object. */
  header_of(base)->references = 1;
  header_of(base)->on_destroy = on_destroy;
  InterlockedIncrement(&created_count);
  return base;
}

long client_object_references(const void* object) {
  return header_of(object)->references;
}

client_object_counts client_object_totals(void) {
  client_object_counts counts;
  counts.created = created_count;
  counts.destroyed = destroyed_count;
  counts.add_refs = add_ref_count;
  counts.releases = release_count;
  counts.releases_after_destroy = late_release_count;
  return counts;
}

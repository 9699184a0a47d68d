#include "dump_rights.h"

#include <cstddef>

namespace {

// A SID as the system stores it, with room for `count` sub-authorities.
template <int count>
struct StoredSid {
  BYTE revision;
  BYTE subAuthorityCount;
  SID_IDENTIFIER_AUTHORITY authority;
  DWORD subAuthority[count];
};

// An access-allowed entry: header, mask, then the SID in place.
template <int sidCount>
struct AllowedEntry {
  ACE_HEADER header;
  ACCESS_MASK mask;
  StoredSid<sidCount> sid;
};

// A self-relative descriptor whose one list, the DACL, follows the header:
// SYSTEM (S-1-5-18), then the Administrators group (S-1-5-32-544), each with
// full access. "Protected": nothing is inherited from the folder above.
struct StoredRights {
  SECURITY_DESCRIPTOR_RELATIVE descriptor;
  ACL dacl;
  AllowedEntry<1> system;
  AllowedEntry<2> administrators;
};
static_assert(offsetof(StoredRights, dacl) == sizeof(SECURITY_DESCRIPTOR_RELATIVE),
              "the DACL follows the header");
static_assert(sizeof(AllowedEntry<1>) == 20 && sizeof(AllowedEntry<2>) == 24,
              "entries hold their SIDs without padding");
static_assert(offsetof(StoredRights, administrators) ==
                  offsetof(StoredRights, system) + sizeof(AllowedEntry<1>),
              "entries follow each other");
static_assert(sizeof(StoredRights) ==
                  offsetof(StoredRights, administrators) + sizeof(AllowedEntry<2>),
              "nothing after the last entry");

constexpr StoredRights storedRights(BYTE inheritance) {
  return StoredRights{
      {SECURITY_DESCRIPTOR_REVISION, 0, SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_DACL_PROTECTED, 0,
       0, 0, offsetof(StoredRights, dacl)},
      {ACL_REVISION, 0, sizeof(StoredRights) - offsetof(StoredRights, dacl), 2, 0},
      {{ACCESS_ALLOWED_ACE_TYPE, inheritance, sizeof(AllowedEntry<1>)},
       FILE_ALL_ACCESS,
       {SID_REVISION, 1, SECURITY_NT_AUTHORITY, {SECURITY_LOCAL_SYSTEM_RID}}},
      {{ACCESS_ALLOWED_ACE_TYPE, inheritance, sizeof(AllowedEntry<2>)},
       FILE_ALL_ACCESS,
       {SID_REVISION,
        2,
        SECURITY_NT_AUTHORITY,
        {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}}},
  };
}

// Read-only data: no stray write before a crash can change who may read its
// dump. OICI passes the folder's entries on to the files and folders made in
// it.
constexpr StoredRights kFolderRights = storedRights(OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
constexpr StoredRights kFileRights = storedRights(0);

SECURITY_ATTRIBUTES attributesOf(const StoredRights& rights) {
  // The system only reads a descriptor it is given.
  return SECURITY_ATTRIBUTES{sizeof(SECURITY_ATTRIBUTES), const_cast<StoredRights*>(&rights),
                             FALSE};
}

}  // namespace

DumpRights dumpRights() {
  return DumpRights{attributesOf(kFolderRights), attributesOf(kFileRights)};
}

#include "dump_rights.h"

#include <sddl.h>

namespace {

// Protected ("P"): nothing inherited from the folder above. SY is SYSTEM, BA
// the Administrators group, FA full access; OICI passes the folder's entries
// on to the files and folders made in it.
constexpr wchar_t kFolderRights[] = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
constexpr wchar_t kFileRights[] = L"D:P(A;;FA;;;SY)(A;;FA;;;BA)";

bool build(const wchar_t* text, SECURITY_ATTRIBUTES& attributes) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, &descriptor,
                                                            nullptr))
    return false;
  attributes.nLength = sizeof attributes;
  attributes.lpSecurityDescriptor = descriptor;
  attributes.bInheritHandle = FALSE;
  return true;
}

}  // namespace

bool buildDumpRights(DumpRights& rights) {
  return build(kFolderRights, rights.folder) && build(kFileRights, rights.file);
}

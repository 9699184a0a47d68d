# Included before project(), where vcpkg's toolchain installs the manifest's
# packages: hands the hash of patches/poco/*.patch to the Poco port through the
# triplet x64-windows-static-zel. The hash is the one scripts/install-deps.sh
# keys its mingw build with (SHA-256 of the patches' text, in name order).
file(GLOB zel_poco_patches "${CMAKE_CURRENT_LIST_DIR}/../../patches/poco/*.patch")
list(SORT zel_poco_patches)
set(zel_patch_text "")
foreach(patch IN LISTS zel_poco_patches)
  file(READ "${patch}" text)
  string(APPEND zel_patch_text "${text}")
endforeach()
string(SHA256 zel_patches_sha256 "${zel_patch_text}")
set(ENV{ZEL_POCO_PATCHES_SHA256} "${zel_patches_sha256}")
unset(zel_poco_patches)
unset(zel_patch_text)
unset(zel_patches_sha256)

# Included before project(), where vcpkg's toolchain installs the manifest's
# packages: hands the hash of patches/poco/*.patch to the Poco port through the
# triplet x64-windows-static-zel. The hash is the one scripts/install-deps.sh
# keys its mingw build with (SHA-256 of the patches' text, in name order).
include("${CMAKE_CURRENT_LIST_DIR}/poco-patches-hash.cmake")
zel_poco_patches_hash("${CMAKE_CURRENT_LIST_DIR}/../../patches/poco" zel_poco_patches zel_patches_sha256)
set(ENV{ZEL_POCO_PATCHES_SHA256} "${zel_patches_sha256}")
unset(zel_poco_patches)
unset(zel_patches_sha256)

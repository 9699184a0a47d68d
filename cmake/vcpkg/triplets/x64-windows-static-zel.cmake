# vcpkg's x64-windows-static (static libraries, static CRT), so starter.exe
# needs no DLL beyond the system's, like the mingw-w64 build; and the hash of
# patches/poco/*.patch in every package's key (a tracked environment
# variable), so a changed patch set rebuilds Poco instead of taking a cached
# build made with other patches.
set(VCPKG_TARGET_ARCHITECTURE x64)
set(VCPKG_CRT_LINKAGE static)
set(VCPKG_LIBRARY_LINKAGE static)
set(VCPKG_ENV_PASSTHROUGH ZEL_POCO_PATCHES_SHA256)

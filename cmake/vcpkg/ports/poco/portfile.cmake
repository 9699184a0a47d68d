# Poco Foundation for the MSVC build, the same Poco that scripts/install-deps.sh
# builds for mingw-w64 from Debian's source package (1.11.0-3+deb12u1):
#   - upstream's poco-1.11.0-release, which Debian's package is built from;
#   - cve-2023-52389-utf32-overflow.patch: upstream's fix that Debian carries
#     (Debian's other patches concern Linux, Hurd and armel builds only);
#   - the project's own fixes, every patches/poco/*.patch of this repository,
#     in name order, as install-deps.sh applies them;
#   - Foundation alone, with Poco's bundled zlib and PCRE, static.

# The port sits in cmake/vcpkg/ports/poco of the repository.
get_filename_component(zel_source_root "${CURRENT_PORT_DIR}/../../../.." ABSOLUTE)
include("${CURRENT_PORT_DIR}/../../poco-patches-hash.cmake")
zel_poco_patches_hash("${zel_source_root}/patches/poco" zel_poco_patches zel_patches_sha256)

# vcpkg keys a package by the files of its port, and these patches lie outside
# it. Their hash comes in through the triplet's tracked environment
# (ZEL_POCO_PATCHES_SHA256, set by cmake/vcpkg/poco-patches-key.cmake when the
# project is configured), so a changed patch set never reuses a cached build.
if(NOT "$ENV{ZEL_POCO_PATCHES_SHA256}" STREQUAL "${zel_patches_sha256}")
  message(FATAL_ERROR
    "ZEL_POCO_PATCHES_SHA256 is '$ENV{ZEL_POCO_PATCHES_SHA256}', but the patches in "
    "${zel_source_root}/patches/poco hash to ${zel_patches_sha256}. Configure the project "
    "(cmake --preset msvc), which sets it, or set it to that value and use the triplet "
    "x64-windows-static-zel, which hands it to this port.")
endif()

vcpkg_from_github(
  OUT_SOURCE_PATH SOURCE_PATH
  REPO pocoproject/poco
  # poco-1.11.0-release, pinned to its commit: the archive and hash that
  # vcpkg's own Poco 1.11.0 port downloads.
  REF f81a38057f1d240fe7b7a069612776f788bc88ea
  SHA512 c5f39aca8b5464959b9337b0cbd8ee86d81f195f5a5ba864692c71b2bdbffdecef0537b6e6a2d9f41829bcd58f78825b10565d0c4ee7b3c856a4886a9e328118
  HEAD_REF master
  PATCHES
    cve-2023-52389-utf32-overflow.patch
    ${zel_poco_patches}
)

# The components that scripts/install-deps.sh turns off for mingw.
set(zel_poco_off "")
foreach(component
    ENCODINGS XML JSON MONGODB REDIS PDF UTIL NET NETSSL NETSSL_WIN CRYPTO JWT DATA
    DATA_SQLITE DATA_MYSQL DATA_POSTGRESQL DATA_ODBC SEVENZIP ZIP APACHECONNECTOR
    CPPPARSER ENCODINGS_COMPILER PAGECOMPILER PAGECOMPILER_FILE2PAGE POCODOC
    ACTIVERECORD ACTIVERECORD_COMPILER TESTS)
  list(APPEND zel_poco_off "-DENABLE_${component}=OFF")
endforeach()

# POCO_MT gives the static CRT's library names (PocoFoundationmt.lib).
string(COMPARE EQUAL "${VCPKG_CRT_LINKAGE}" "static" zel_poco_mt)

vcpkg_cmake_configure(
  SOURCE_PATH "${SOURCE_PATH}"
  OPTIONS
    -DPOCO_UNBUNDLED=OFF
    -DPOCO_MT=${zel_poco_mt}
    ${zel_poco_off}
)
vcpkg_cmake_install()
vcpkg_copy_pdbs()

# On Windows Poco installs its package files into cmake/.
vcpkg_cmake_config_fixup(CONFIG_PATH cmake)
file(REMOVE_RECURSE "${CURRENT_PACKAGES_DIR}/debug/include" "${CURRENT_PACKAGES_DIR}/debug/share")

vcpkg_install_copyright(FILE_LIST "${SOURCE_PATH}/LICENSE")

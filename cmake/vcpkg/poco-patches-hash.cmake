# zel_poco_patches_hash(<patches folder> <out list> <out sha256>): the Poco
# patches in name order and the SHA-256 of their text, the key that
# scripts/install-deps.sh gives its mingw build. Shared by the configure step
# (poco-patches-key.cmake) and the Poco port, which must agree on it.
function(zel_poco_patches_hash patches_dir out_patches out_sha256)
  file(GLOB patches "${patches_dir}/*.patch")
  list(SORT patches)
  set(patch_text "")
  foreach(patch IN LISTS patches)
    file(READ "${patch}" text)
    string(APPEND patch_text "${text}")
  endforeach()
  string(SHA256 sha256 "${patch_text}")
  set(${out_patches} "${patches}" PARENT_SCOPE)
  set(${out_sha256} "${sha256}" PARENT_SCOPE)
endfunction()

# Debug information for every build, kept beside the binaries instead of in
# them, so that a crash dump from a user's machine can be read back to
# function, file and line (scripts/read-dump.sh).
#
# mingw: our code is compiled with DWARF 4 (Wine's debug-info reader does not
# read DWARF 5, GCC 12's default) and linked with a build id (a CodeView
# record that Windows' dump writer copies into the dump's module list). After
# the link, each program and library is split: its debug information goes to
# symbols/<folder>/<name>.debug below the build folder, the binary itself is
# stripped and linked to that file by name and CRC (.gnu_debuglink), and a copy
# of the stripped binary goes beside it, since a dump holds none of the code.
#
# MSVC: /Zi and /DEBUG, the PDB written to symbols/<folder>/ instead of beside
# the binary; /OPT:REF and /OPT:ICF, which /DEBUG would turn off, stay on.

set(ZEL_SYMBOLS_DIR ${CMAKE_BINARY_DIR}/symbols)

if(MSVC)
  add_compile_options(/Zi)
  add_link_options(/DEBUG /OPT:REF /OPT:ICF)
  set(CMAKE_PDB_OUTPUT_DIRECTORY ${ZEL_SYMBOLS_DIR})
  return()
endif()

add_compile_options(-gdwarf-4)
# The build id is a CodeView record naming a PDB. It must name one: given an
# empty name, Wine's dbghelp tries every file on its search path as the PDB,
# and inside MiniDumpWriteDump (which loads the crashed process's modules)
# that faults. ld's PDB holds the public symbols, for Windows' debuggers.
set(zel_self $<TARGET_PROPERTY:NAME>)
add_link_options(-Wl,--build-id
  "-Wl,--pdb=$<TARGET_FILE_DIR:${zel_self}>/$<TARGET_FILE_BASE_NAME:${zel_self}>.pdb")
if(NOT CMAKE_OBJCOPY)
  message(FATAL_ERROR "Keeping symbols apart needs objcopy for the target (CMAKE_OBJCOPY)")
endif()

# The split is one more step of every link rule, so each program and library,
# wherever in the tree it is added, keeps its symbols apart.
set(split_symbols
  "<CMAKE_COMMAND> -DBINARY=<TARGET> -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSYMBOLS_DIR=${ZEL_SYMBOLS_DIR} -DOBJCOPY=${CMAKE_OBJCOPY} -P ${CMAKE_CURRENT_LIST_DIR}/split-symbols.cmake")
foreach(lang C CXX)
  foreach(rule CREATE_SHARED_MODULE CREATE_SHARED_LIBRARY LINK_EXECUTABLE)
    list(APPEND CMAKE_${lang}_${rule} "${split_symbols}")
  endforeach()
endforeach()

# One step of every link (see ZelSymbols.cmake): moves the debug information of
# BINARY to SYMBOLS_DIR/<folder of BINARY below BUILD_DIR>/<name>.debug, strips
# BINARY with a link to that file (name and CRC), and puts a copy of the
# stripped BINARY beside it.
#   cmake -DBINARY=... -DBUILD_DIR=... -DSYMBOLS_DIR=... -DOBJCOPY=... -P split-symbols.cmake
# A link step names its output relative to where it runs, which is where
# this script runs too.
get_filename_component(BINARY ${BINARY} ABSOLUTE)
get_filename_component(dir ${BINARY} DIRECTORY)
get_filename_component(name ${BINARY} NAME)
file(RELATIVE_PATH relative ${BUILD_DIR} ${dir})
set(symbols ${SYMBOLS_DIR}/${relative})
file(MAKE_DIRECTORY ${symbols})
execute_process(COMMAND ${OBJCOPY} --only-keep-debug ${BINARY} ${symbols}/${name}.debug
                COMMAND_ERROR_IS_FATAL ANY)
# Wine's reader sees long section names such as .gnu_debuglink only in a file
# that keeps a symbol table, so the entry point's symbol stays.
execute_process(COMMAND ${OBJCOPY} --strip-all
                        --keep-symbol=mainCRTStartup --keep-symbol=WinMainCRTStartup
                        --keep-symbol=wmainCRTStartup --keep-symbol=wWinMainCRTStartup
                        --keep-symbol=DllMainCRTStartup
                        --add-gnu-debuglink=${symbols}/${name}.debug ${BINARY}
                COMMAND_ERROR_IS_FATAL ANY)
file(READ ${BINARY} dos_header LIMIT 64 HEX)
string(SUBSTRING "${dos_header}" 120 8 pe_offset)
string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1" pe_offset "${pe_offset}")
math(EXPR pe_offset "${pe_offset}")
file(READ ${BINARY} file_header OFFSET ${pe_offset} LIMIT 20 HEX)
string(SUBSTRING "${file_header}" 32 8 symbol_count)
if(symbol_count STREQUAL "00000000")
  message(FATAL_ERROR "${BINARY} has no entry point symbol left to keep its symbol table, "
                      "so Wine would not find its link to ${name}.debug")
endif()
file(COPY ${BINARY} DESTINATION ${symbols})
# The PDB that the link wrote beside the binary goes with the symbols.
get_filename_component(base ${BINARY} NAME_WLE)
if(EXISTS ${dir}/${base}.pdb)
  file(RENAME ${dir}/${base}.pdb ${symbols}/${base}.pdb)
endif()

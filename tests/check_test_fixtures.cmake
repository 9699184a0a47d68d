# Run after a test program is linked: fails when one of its sources names a
# fixture (a binary of test-bin, as L"name.dll" or L"name.exe") that the
# program did not declare with FIXTURES or zel_test_fixtures(). Undeclared, the
# fixture may be missing when the program runs alone, and the test would fail
# only then, with "cannot copy".
#   cmake -DPROGRAM=<name> -DSOURCE_DIR=<dir> -DSOURCES=<a|b|...>
#         -DDECLARED=<targets|...> -DKNOWN=<file name:target|...> -P check_test_fixtures.cmake
cmake_minimum_required(VERSION 3.20)
foreach(variable PROGRAM SOURCE_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_test_fixtures.cmake: ${variable} not given")
  endif()
endforeach()
string(REPLACE "|" ";" sources "${SOURCES}")
string(REPLACE "|" ";" declared "${DECLARED}")
string(REPLACE "|" ";" known "${KNOWN}")

# The target of each known file name, by its name in lower case.
foreach(entry IN LISTS known)
  string(REGEX REPLACE "^(.*):([^:]*)$" "\\1" file_name "${entry}")
  string(REGEX REPLACE "^(.*):([^:]*)$" "\\2" target "${entry}")
  string(TOLOWER "${file_name}" file_name)
  set("target_of_${file_name}" "${target}")
endforeach()

set(undeclared "")
foreach(source IN LISTS sources)
  if(NOT source MATCHES "\\.(c|cpp|h)$")
    continue()
  endif()
  if(NOT IS_ABSOLUTE "${source}")
    set(source "${SOURCE_DIR}/${source}")
  endif()
  file(STRINGS "${source}" lines REGEX "L\"[A-Za-z0-9_.-]+\\.(dll|exe)\"")
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "L\"[A-Za-z0-9_.-]+\\.(dll|exe)\"" literals "${line}")
    foreach(literal IN LISTS literals)
      string(REGEX REPLACE "^L\"(.*)\"$" "\\1" name "${literal}")
      string(TOLOWER "${name}" name)
      set(target "${target_of_${name}}")
      if(target AND NOT target IN_LIST declared)
        list(APPEND undeclared "${target} (${name} in ${source})")
      endif()
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES undeclared)
if(undeclared)
  list(JOIN undeclared "\n  " listed)
  message(FATAL_ERROR "${PROGRAM} uses fixtures it does not declare (FIXTURES of zel_add_test, "
                      "or zel_test_fixtures()):\n  ${listed}")
endif()

# Fails when one of BINARIES (a ;-list) imports IPHLPAPI.DLL at load time:
# its import table (objdump -p) names it. Delay-loaded imports are not listed
# there.
#   cmake -DOBJDUMP=<objdump> -DBINARIES=<exe;...> -P check_no_plain_import.cmake
foreach(binary IN LISTS BINARIES)
  execute_process(COMMAND "${OBJDUMP}" -p "${binary}"
    OUTPUT_VARIABLE headers ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${binary} failed: ${errors}")
  endif()
  string(TOUPPER "${headers}" headers)
  if(headers MATCHES "DLL NAME: IPHLPAPI.DLL")
    message(FATAL_ERROR "${binary} imports IPHLPAPI.DLL at load time")
  endif()
  message(STATUS "${binary}: no load-time import of IPHLPAPI.DLL")
endforeach()

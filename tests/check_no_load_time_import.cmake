# Fails when one of BINARIES (a ;-list) imports one of DLLS (a ;-list) at load
# time: its import table (objdump -p) names it. Delay-loaded imports are not
# listed there.
#   cmake -DOBJDUMP=<objdump> -DBINARIES=<exe;...> -DDLLS=<dll;...> -P check_no_load_time_import.cmake
foreach(binary IN LISTS BINARIES)
  execute_process(COMMAND "${OBJDUMP}" -p "${binary}"
    OUTPUT_VARIABLE headers ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${binary} failed: ${errors}")
  endif()
  string(TOUPPER "${headers}" headers)
  foreach(dll IN LISTS DLLS)
    string(TOUPPER "${dll}" dll)
    if(headers MATCHES "DLL NAME: ${dll}")
      message(FATAL_ERROR "${binary} imports ${dll} at load time")
    endif()
    message(STATUS "${binary}: no load-time import of ${dll}")
  endforeach()
endforeach()

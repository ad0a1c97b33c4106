# Makes lib<DLL>_delay.a in the working directory from the toolchain's import library
# IMPORT_LIBRARY: a module definition naming each function it defines, then dlltool's
# delay-import library of it. Run by exe_packer_delay_loaded_dlls (delay_import.cmake).
foreach(variable DLL IMPORT_LIBRARY NM DLLTOOL)
    if(NOT ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

# The name of the DLL as the import library spells it (USER32.dll, ole32.dll).
execute_process(COMMAND ${DLLTOOL} --identify ${IMPORT_LIBRARY}
                OUTPUT_VARIABLE dll_name OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT dll_name MATCHES "^[A-Za-z0-9_.-]+\\.[dD][lL][lL]$")
    message(FATAL_ERROR "${IMPORT_LIBRARY} names no single DLL: ${dll_name}")
endif()

# Its functions: the defined text symbols. Data exports (only an __imp_ symbol) cannot be
# delay-loaded and are left out; nothing here uses one.
execute_process(COMMAND ${NM} -g --defined-only ${IMPORT_LIBRARY}
                OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[0-9a-fA-F]+ T [^\n]+" functions "${symbols}")
list(TRANSFORM functions REPLACE "^[0-9a-fA-F]+ T " "")
list(REMOVE_DUPLICATES functions)
list(SORT functions)
list(LENGTH functions count)
if(count EQUAL 0)
    message(FATAL_ERROR "${IMPORT_LIBRARY} defines no function")
endif()
list(JOIN functions "\n" exports)
file(WRITE ${DLL}.def "LIBRARY ${dll_name}\nEXPORTS\n${exports}\n")

execute_process(COMMAND ${DLLTOOL} --input-def ${DLL}.def --output-delaylib lib${DLL}_delay.a
                COMMAND_ERROR_IS_FATAL ANY)

# Delay-loaded system DLLs: the program imports them through libraries that load each DLL on
# its first call, after the program has told Windows to look for DLLs in System32 alone. Only
# KERNEL32 and msvcrt, which Windows maps before any code runs, stay ordinary imports.
#
# exe_packer_delay_loaded_dlls(<target> <dll>...) links <target> with a delay-import library of
# each DLL, made from every function of the toolchain's import library, so that any call into
# that DLL is delay-loaded: GCC's default libraries (-luser32 -lshell32 ...) would otherwise
# quietly turn a call they cover into an ordinary import again.
#
# binutils 2.40's x86-64 delay thunk does not save xmm0-xmm3: the first call of a delay-loaded
# function that takes a float or double argument would get garbage in it. No call made through
# these libraries passes one; a new one must be made once before such a call, or not delayed.
function(exe_packer_delay_loaded_dlls target)
    if(MSVC)
        foreach(dll IN LISTS ARGN)
            target_link_libraries(${target} PUBLIC ${dll})
            target_link_options(${target} PUBLIC /DELAYLOAD:${dll}.dll)
        endforeach()
        target_link_libraries(${target} PUBLIC delayimp)
        return()
    endif()
    set(libraries)
    foreach(dll IN LISTS ARGN)
        find_library(exe_packer_import_library_${dll} NAMES lib${dll}.a REQUIRED)
        set(library ${CMAKE_CURRENT_BINARY_DIR}/lib${dll}_delay.a)
        add_custom_command(
            OUTPUT ${library}
            COMMAND ${CMAKE_COMMAND} -DDLL=${dll} "-DIMPORT_LIBRARY=${exe_packer_import_library_${dll}}"
                    "-DNM=${CMAKE_NM}" "-DDLLTOOL=${CMAKE_DLLTOOL}"
                    -P ${PROJECT_SOURCE_DIR}/cmake/make_delay_import_library.cmake
            DEPENDS ${exe_packer_import_library_${dll}}
                    ${PROJECT_SOURCE_DIR}/cmake/make_delay_import_library.cmake
            # Relative names: dlltool puts the names it is given into its symbols.
            WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
            COMMENT "Making the delay-import library of ${dll}.dll"
            VERBATIM)
        list(APPEND libraries ${library})
    endforeach()
    add_custom_target(${target}_delay_import_libraries DEPENDS ${libraries})
    add_dependencies(${target} ${target}_delay_import_libraries)
    target_link_libraries(${target} PUBLIC ${libraries})
endfunction()

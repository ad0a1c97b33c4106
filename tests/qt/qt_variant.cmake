# One run of a Qt suite's executable on one platform (offscreen, or xcb on Xvfb) in one locale,
# for the Qt suites and the fault suites alike. LABEL and TIMEOUT default to the Qt suites' own.
# Uses xvfb_command and qt_test_environment from tests/qt/CMakeLists.txt.
function(add_qt_variant name target platform locale)
    cmake_parse_arguments(PARSE_ARGV 4 variant "" "LABEL;TIMEOUT" "")
    if(NOT variant_LABEL)
        set(variant_LABEL qt)
    endif()
    if(NOT variant_TIMEOUT)
        set(variant_TIMEOUT 90)
    endif()
    if(platform STREQUAL "xcb")
        add_test(NAME ${name} COMMAND ${xvfb_command} $<TARGET_FILE:${target}>)
        # xvfb-run -a picks a free display by probing; runs that start together can collide.
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK xvfb)
    else()
        add_test(NAME ${name} COMMAND ${target})
    endif()
    set_tests_properties(${name} PROPERTIES
        LABELS ${variant_LABEL} TIMEOUT ${variant_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=${platform};LC_ALL=${locale};${qt_test_environment}"
        # Whatever language list the machine has set would override the locale's own.
        ENVIRONMENT_MODIFICATION "LANGUAGE=unset:")
endfunction()

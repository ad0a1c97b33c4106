# The Windows suites run under Wine once in each locale their users may have: the C locale, in
# which Wine speaks English with the ANSI code page 1252, and the Chinese locale of the
# program's users, in which Wine's own texts (the boxes' buttons, the system's error
# descriptions) are Chinese and the ANSI code page is 936. Wine takes its locale from LC_ALL.
# EXE_PACKER_EXPECTED_CODE_PAGE lets a suite check that it really runs in the one asked for.
set(exe_packer_wine_locales C zh_CN)
set(exe_packer_wine_locale_C C.UTF-8)
set(exe_packer_wine_code_page_C 1252)
set(exe_packer_wine_suffix_C "")
set(exe_packer_wine_locale_zh_CN zh_CN.UTF-8)
set(exe_packer_wine_code_page_zh_CN 936)
set(exe_packer_wine_suffix_zh_CN _zh_CN)

# exe_packer_add_wine_tests(<name> COMMAND <command...> [LABELS <labels...>]
#                           [PROPERTIES <test properties...>])
# Adds <name> in the C locale and <name>_zh_CN in the Chinese one, labelled locale_C and
# locale_zh_CN beside LABELS.
function(exe_packer_add_wine_tests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "COMMAND;LABELS;PROPERTIES")
    foreach(locale IN LISTS exe_packer_wine_locales)
        set(test_name ${name}${exe_packer_wine_suffix_${locale}})
        set(locale_name ${exe_packer_wine_locale_${locale}})
        add_test(NAME ${test_name} COMMAND ${arg_COMMAND})
        set_tests_properties(${test_name} PROPERTIES
            ${arg_PROPERTIES}
            LABELS "${arg_LABELS};locale_${locale}"
            ENVIRONMENT "LANG=${locale_name};LC_ALL=${locale_name};EXE_PACKER_EXPECTED_CODE_PAGE=${exe_packer_wine_code_page_${locale}}")
    endforeach()
endfunction()

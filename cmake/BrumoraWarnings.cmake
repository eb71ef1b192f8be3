# Warning flags for targets that compile our sources.
function (brumora_set_warnings target)
    if (CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options (${target} PRIVATE -Wall -Wextra)
    endif()

    # GCC 12 reports -Wdangling-pointer false positives inside JUCE's own headers.
    if (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
        target_compile_options (${target} PRIVATE -Wno-dangling-pointer)
    endif()
endfunction()

# A target that includes JUCE headers against the shared-code library without
# compiling the JUCE modules again.
function (brumora_link_shared_code target)
    target_link_libraries (${target} PRIVATE Brumora)
    target_include_directories (${target} PRIVATE ${JUCE_MODULES_DIR})
    target_compile_definitions (${target} PRIVATE JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1)
    brumora_set_warnings (${target})
endfunction()

# Warning flags for our own sources of a target. JUCE's module sources compiled
# into the same target keep the framework's own warning level.
function (brumora_set_warnings target)
    if (NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        return()
    endif()

    set (options -Wall -Wextra)

    # GCC 12 reports -Wdangling-pointer false positives inside JUCE's own headers.
    if (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
        list (APPEND options -Wno-dangling-pointer)
    endif()

    get_target_property (sources ${target} SOURCES)
    set_source_files_properties (${sources} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()

# A target that includes JUCE headers against the shared-code library without
# compiling the JUCE modules again.
function (brumora_link_shared_code target)
    target_link_libraries (${target} PRIVATE Brumora)
    target_include_directories (${target} PRIVATE ${JUCE_MODULES_DIR})
    target_compile_definitions (${target} PRIVATE JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1)
    brumora_set_warnings (${target})
endfunction()

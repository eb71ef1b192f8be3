# The framework's VST3 wrapper calls the processor only for a process call
# with samples or buses, so the events of a host's flush with no samples and
# no buses (the form hosts use between blocks) are dropped: a note-off or a
# panic sent that way is lost. The plug-in builds a copy of the wrapper's
# module, patched to hand such events over as a block of no samples; the
# system's copy of the framework stays untouched. The configure fails if the
# patch no longer applies, so a new framework version is never built unpatched.
function (brumora_use_patched_vst3_wrapper)
    if (NOT TARGET juce_audio_plugin_client_VST3)
        return()
    endif()

    set (module_name juce_audio_plugin_client)
    set (system_module "${JUCE_MODULES_DIR}/${module_name}")
    set (patch_file "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/vst3-flush-events.patch")
    set (patched_root "${CMAKE_BINARY_DIR}/patched-framework")
    set (patched_module "${patched_root}/${module_name}")
    set (stamp "${patched_root}/applied.stamp")

    set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch_file}")
    file (SHA256 "${patch_file}" patch_hash)
    set (stamp_text "${system_module}\n${patch_hash}\n")

    set (applied_text "")
    if (EXISTS "${stamp}")
        file (READ "${stamp}" applied_text)
    endif()

    # Copied and patched once; again only when the patch or the framework's place changes.
    if (NOT applied_text STREQUAL stamp_text)
        find_program (BRUMORA_PATCH_PROGRAM patch REQUIRED)
        file (REMOVE_RECURSE "${patched_root}")
        file (MAKE_DIRECTORY "${patched_root}")
        file (COPY "${system_module}" DESTINATION "${patched_root}")
        execute_process (COMMAND "${BRUMORA_PATCH_PROGRAM}" --batch --forward --silent -p1 -i "${patch_file}"
                         WORKING_DIRECTORY "${patched_module}"
                         RESULT_VARIABLE patch_result
                         OUTPUT_VARIABLE patch_output
                         ERROR_VARIABLE patch_output)

        if (NOT patch_result EQUAL 0)
            message (FATAL_ERROR "The VST3 wrapper patch ${patch_file} no longer applies to ${system_module}:\n${patch_output}"
                                 "Check whether the framework now delivers the events of a flush with no buses, then update or drop the patch.")
        endif()

        file (WRITE "${stamp}" "${stamp_text}")
    endif()

    get_target_property (sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    list (TRANSFORM sources REPLACE "^${system_module}/" "${patched_module}/")
    set_target_properties (juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${sources}")
endfunction()

# The plug-in builds its format wrappers from a patched copy of the
# framework's plug-in client module; the system's copy stays untouched.
# - vst3-flush-events.patch: the VST3 wrapper calls the processor only for a
#   process call with samples or buses, so the events of a host's flush with
#   no samples and no buses (the form hosts use between blocks) are dropped:
#   a note-off or a panic sent that way is lost. The patch hands such events
#   over as a block of no samples.
# - lv2-plain-scale-points.patch: the LV2 wrapper writes a choice's labels
#   with normalised values while its port carries plain values, so a host
#   offering the labels sends the wrong choice (Saturation's "Waveshape",
#   plain value 2, was listed as 1). The patch writes each label's plain value.
# The copy is made again when a patch or any file of the framework's module
# changes (its stamp holds the hash of every file copied), and the configure
# fails if a patch no longer applies exactly, so a new framework version is
# never built unpatched or with a stale copy.
function (brumora_use_patched_plugin_client)
    set (module_name juce_audio_plugin_client)
    set (system_module "${JUCE_MODULES_DIR}/${module_name}")
    set (patches vst3-flush-events.patch lv2-plain-scale-points.patch)
    set (patched_root "${CMAKE_BINARY_DIR}/patched-framework")
    set (patched_module "${patched_root}/${module_name}")
    set (stamp "${patched_root}/applied.stamp")

    # What the copy is made of: every file of the module and every patch, by hash.
    file (GLOB_RECURSE module_files LIST_DIRECTORIES false "${system_module}/*")
    list (SORT module_files)
    set (stamp_text "${system_module}\n")

    foreach (module_file IN LISTS module_files)
        file (SHA256 "${module_file}" file_hash)
        string (APPEND stamp_text "${file_hash} ${module_file}\n")
    endforeach()

    foreach (patch IN LISTS patches)
        set (patch_file "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${patch}")
        file (SHA256 "${patch_file}" patch_hash)
        string (APPEND stamp_text "${patch_hash} ${patch_file}\n")
    endforeach()

    # A framework upgraded in place reconfigures the build and so remakes the copy.
    set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${module_files})
    foreach (patch IN LISTS patches)
        set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${patch}")
    endforeach()

    set (applied_text "")
    if (EXISTS "${stamp}")
        file (READ "${stamp}" applied_text)
    endif()

    if (NOT applied_text STREQUAL stamp_text)
        find_program (BRUMORA_PATCH_PROGRAM patch REQUIRED)
        file (REMOVE_RECURSE "${patched_root}")
        file (MAKE_DIRECTORY "${patched_root}")
        file (COPY "${system_module}" DESTINATION "${patched_root}")

        foreach (patch IN LISTS patches)
            set (patch_file "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${patch}")
            execute_process (COMMAND "${BRUMORA_PATCH_PROGRAM}" --batch --forward --silent --fuzz=0 -p1 -i "${patch_file}"
                             WORKING_DIRECTORY "${patched_module}"
                             RESULT_VARIABLE patch_result
                             OUTPUT_VARIABLE patch_output
                             ERROR_VARIABLE patch_output)

            if (NOT patch_result EQUAL 0)
                file (REMOVE_RECURSE "${patched_root}")
                message (FATAL_ERROR "The wrapper patch ${patch_file} no longer applies exactly to ${system_module}:\n${patch_output}"
                                     "Check whether the framework now does what the patch's comment in cmake/PatchedPluginClient.cmake says, then update or drop the patch.")
            endif()
        endforeach()

        file (WRITE "${stamp}" "${stamp_text}")
    endif()

    foreach (format VST3 LV2)
        if (TARGET juce_audio_plugin_client_${format})
            get_target_property (sources juce_audio_plugin_client_${format} INTERFACE_SOURCES)
            list (TRANSFORM sources REPLACE "^${system_module}/" "${patched_module}/")
            set_target_properties (juce_audio_plugin_client_${format} PROPERTIES INTERFACE_SOURCES "${sources}")
        endif()
    endforeach()
endfunction()

# A Debian package with the plug-ins installed system-wide, the Standalone
# program with its desktop entry and icon, brumora-render with the manual
# pages of both programs, and the manual, the changelog and the copyright file
# in the package's documentation: cpack -G DEB in the build folder.
set (artefacts "${CMAKE_BINARY_DIR}/Brumora_artefacts/${CMAKE_BUILD_TYPE}")

# The plug-ins' shared objects are loaded, never run: read-only, as Debian
# installs shared objects.
set (shared_object_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install (DIRECTORY "${artefacts}/VST3/Brumora.vst3" DESTINATION lib/vst3 USE_SOURCE_PERMISSIONS
         PATTERN "*.so" PERMISSIONS ${shared_object_permissions})
install (DIRECTORY "${artefacts}/LV2/Brumora.lv2" DESTINATION lib/lv2 USE_SOURCE_PERMISSIONS
         PATTERN "*.so" PERMISSIONS ${shared_object_permissions})
install (PROGRAMS "${artefacts}/Standalone/Brumora" DESTINATION bin RENAME brumora)
install (PROGRAMS "$<TARGET_FILE:brumora-render>" DESTINATION bin)

install (FILES packaging/linux/brumora.desktop DESTINATION share/applications)
foreach (size 16 24 32 48 64 128 256)
    install (FILES assets/icons/brumora-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME brumora.png)
endforeach()
install (FILES docs/manual.html packaging/linux/copyright DESTINATION share/doc/brumora)

# The manual pages and the changelog go in compressed as Debian wants them:
# gzip -9n, without the source's name and time, so every build packs the same
# bytes.
set (gzipped_dir "${CMAKE_BINARY_DIR}/packaging")
set (gzipped_files)
foreach (source docs/brumora.1 docs/brumora-render.1 packaging/linux/changelog)
    get_filename_component (name "${source}" NAME)
    add_custom_command (OUTPUT "${gzipped_dir}/${name}.gz"
                        COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/${source}" "${gzipped_dir}/${name}"
                        COMMAND gzip -9nf "${gzipped_dir}/${name}"
                        DEPENDS "${CMAKE_SOURCE_DIR}/${source}" VERBATIM)
    list (APPEND gzipped_files "${gzipped_dir}/${name}.gz")
endforeach()
add_custom_target (brumora-package-documents ALL DEPENDS ${gzipped_files})
# A build of only the programs (scripts/build.sh --plugins-only) can be packed too.
add_dependencies (brumora-render brumora-package-documents)
install (FILES "${gzipped_dir}/brumora.1.gz" "${gzipped_dir}/brumora-render.1.gz" DESTINATION share/man/man1)
# A version without a Debian revision makes this a native package, whose
# changelog Debian names changelog.gz.
install (FILES "${gzipped_dir}/changelog.gz" DESTINATION share/doc/brumora)

# Stripped when packed (cpack sets CMAKE_INSTALL_DO_STRIP from
# CPACK_STRIP_FILES) as Debian's dh_strip does: the shared objects keep the
# symbols a host looks up (--strip-unneeded), the programs keep none; the
# .comment and .note sections only say how they were built.
install (CODE "set (strip \"${CMAKE_STRIP}\")")
install (CODE [[
    if (CMAKE_INSTALL_DO_STRIP)
        set (root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
        foreach (object lib/vst3/Brumora.vst3/Contents/x86_64-linux/Brumora.so lib/lv2/Brumora.lv2/libBrumora.so)
            execute_process (COMMAND "${strip}" --remove-section=.comment --remove-section=.note --strip-unneeded "${root}/${object}"
                             COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
        foreach (program bin/brumora bin/brumora-render)
            execute_process (COMMAND "${strip}" --remove-section=.comment --remove-section=.note "${root}/${program}"
                             COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()
]])

set (CPACK_GENERATOR DEB)
set (CPACK_PACKAGE_NAME brumora)
set (CPACK_PACKAGE_VENDOR "Brumora Audio")
set (CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set (CPACK_PACKAGE_DESCRIPTION_SUMMARY "808 sub-bass instrument plug-in (VST3, LV2, Standalone) and renderer")
# cpack writes an apostrophe or an ampersand as an XML entity: the text has none.
set (CPACK_PACKAGE_DESCRIPTION_FILE "${CMAKE_SOURCE_DIR}/packaging/linux/description")
set (CPACK_PACKAGE_CONTACT "Brumora Audio <support@brumora.audio>")
set (CPACK_PACKAGING_INSTALL_PREFIX /usr)
set (CPACK_STRIP_FILES TRUE)
set (CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set (CPACK_DEBIAN_PACKAGE_SECTION sound)
# The libraries the binaries link against, with the versions they need, come
# from dpkg-shlibdeps. The window system's libraries are opened while running
# and so are named here: X11 and its extension library are needed to show a
# window, the others add cursors, screens and screen-saver control; JACK is
# opened only when the Standalone is switched to it.
set (CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set (CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6")
set (CPACK_DEBIAN_PACKAGE_RECOMMENDS "libxcursor1, libxinerama1, libxrandr2, libxss1")
set (CPACK_DEBIAN_PACKAGE_SUGGESTS "jackd | pipewire-jack")
set (CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}/packages")
include (CPack)

# A Debian package with the plug-ins installed system-wide, the Standalone
# program with its desktop entry and icon, brumora-render, and the manual with
# the copyright file in the package's documentation: cpack -G DEB in the build
# folder.
set (artefacts "${CMAKE_BINARY_DIR}/Brumora_artefacts/${CMAKE_BUILD_TYPE}")

install (DIRECTORY "${artefacts}/VST3/Brumora.vst3" DESTINATION lib/vst3 USE_SOURCE_PERMISSIONS)
install (DIRECTORY "${artefacts}/LV2/Brumora.lv2" DESTINATION lib/lv2 USE_SOURCE_PERMISSIONS)
install (PROGRAMS "${artefacts}/Standalone/Brumora" DESTINATION bin RENAME brumora)
install (TARGETS brumora-render RUNTIME DESTINATION bin)

install (FILES packaging/linux/brumora.desktop DESTINATION share/applications)
foreach (size 16 24 32 48 64 128 256)
    install (FILES assets/icons/brumora-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME brumora.png)
endforeach()
install (FILES docs/manual.html packaging/linux/copyright DESTINATION share/doc/brumora)

set (CPACK_GENERATOR DEB)
set (CPACK_PACKAGE_NAME brumora)
set (CPACK_PACKAGE_VENDOR "Brumora Audio")
set (CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set (CPACK_PACKAGE_DESCRIPTION_SUMMARY "808 sub-bass instrument plug-in (VST3, LV2, Standalone) and renderer")
set (CPACK_PACKAGE_CONTACT "Brumora Audio <support@brumora.audio>")
set (CPACK_PACKAGING_INSTALL_PREFIX /usr)
set (CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set (CPACK_DEBIAN_PACKAGE_SECTION sound)
set (CPACK_DEBIAN_PACKAGE_DEPENDS "libasound2, libfreetype6, libpng16-16, libjpeg62-turbo, libx11-6, libflac12")
set (CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}/packages")
include (CPack)

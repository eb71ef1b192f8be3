# Debian's framework package expects the system zlib, libpng and libjpeg. For
# Windows they come from the MinGW sysroot that scripts/mingw-deps.sh builds.
find_package (ZLIB REQUIRED)
find_package (PNG REQUIRED)
find_package (JPEG REQUIRED)

function (brumora_link_image_libraries target)
    # The jpeglib.h shim must be found before the library's own header.
    target_include_directories (${target} BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/cmake/mingw/include)
    target_link_libraries (${target} PUBLIC PNG::PNG JPEG::JPEG ZLIB::ZLIB)
endfunction()

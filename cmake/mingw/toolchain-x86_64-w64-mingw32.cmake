# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 posix-thread
# compilers (the framework needs std::thread).
set (CMAKE_SYSTEM_NAME Windows)
set (CMAKE_SYSTEM_PROCESSOR x86_64)

set (mingw_triple x86_64-w64-mingw32)
set (CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set (CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set (CMAKE_RC_COMPILER ${mingw_triple}-windres)

set (CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
if (DEFINED BRUMORA_MINGW_SYSROOT)
    list (APPEND CMAKE_FIND_ROOT_PATH ${BRUMORA_MINGW_SYSROOT})
endif()

set (CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set (CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime: the plug-in and the test programs import Windows system DLLs only.
set (ZLIB_USE_STATIC_LIBS ON)

foreach (kind EXE SHARED MODULE)
    set (CMAKE_${kind}_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
    set (CMAKE_${kind}_LINKER_FLAGS_RELEASE_INIT "-s")
endforeach()

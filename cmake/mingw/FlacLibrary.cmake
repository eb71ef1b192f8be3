# The static libFLAC that scripts/mingw-deps.sh builds into the MinGW sysroot,
# without Ogg. Its header expects a DLL unless FLAC__NO_DLL is defined.
find_path (BRUMORA_FLAC_INCLUDE_DIR FLAC/all.h REQUIRED)
find_library (BRUMORA_FLAC_STATIC_LIBRARY NAMES libFLAC.a REQUIRED)

add_library (FLAC::FLAC STATIC IMPORTED)
set_target_properties (FLAC::FLAC PROPERTIES
    IMPORTED_LOCATION "${BRUMORA_FLAC_STATIC_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${BRUMORA_FLAC_INCLUDE_DIR}"
    INTERFACE_COMPILE_DEFINITIONS FLAC__NO_DLL)

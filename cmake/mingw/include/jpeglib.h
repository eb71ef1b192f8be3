// The framework's JPEG loader includes the system jpeglib.h after the Windows
// headers, which declare their own boolean. Declaring it here, as the library
// was built with it, keeps both sides agreeing.
#pragma once

#ifndef HAVE_BOOLEAN
typedef unsigned char boolean;
    #define HAVE_BOOLEAN
#endif

#include_next <jpeglib.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#if JUCE_LINUX
    #include <X11/Xlib.h>

namespace
{
// A bare test program has no forgiving X error handler of its own; windows on a
// display without a window manager would otherwise end it on harmless errors.
int ignoreXErrors (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace
#endif

// Parameters, attachments and components need the framework's message
// machinery, so every test runs inside an initialised GUI environment.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

#if JUCE_LINUX
    XSetErrorHandler (ignoreXErrors);
#endif

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}

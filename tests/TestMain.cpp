#include "PrivateHome.h"
#include "TestSupport.h"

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

namespace
{
juce::File usersOwnHome;
} // namespace

namespace TestSupport
{
juce::File usersHome()
{
    return usersOwnHome;
}
} // namespace TestSupport

// Parameters, attachments and components need the framework's message
// machinery, so every test runs inside an initialised GUI environment.
int main (int argc, char** argv)
{
#if ! JUCE_WINDOWS
    const auto privateHome = usePrivateHome (usersOwnHome);
#endif

    testing::InitGoogleTest (&argc, argv);

#if JUCE_LINUX
    XSetErrorHandler (ignoreXErrors);
#endif

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        result = RUN_ALL_TESTS();
    }

#if ! JUCE_WINDOWS
    privateHome.deleteRecursively();
#endif
    return result;
}

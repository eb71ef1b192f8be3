#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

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

#if ! JUCE_WINDOWS
// The program, the plug-ins it loads and the renderer it starts all find the
// window settings and user presets under HOME and the data folder of a fresh
// temporary home, so nothing a user saved on this machine changes a result.
// (Under Wine the tests run in a prefix of their own, with its own AppData
// and ProgramData.)
juce::File usePrivateHome()
{
    if (const auto* home = std::getenv ("HOME"); home != nullptr && juce::File::isAbsolutePath (home))
        usersOwnHome = juce::File (juce::String (home));

    const auto* tmp = std::getenv ("TMPDIR");
    auto pattern = (tmp != nullptr && juce::File::isAbsolutePath (tmp) ? std::string (tmp) : std::string ("/tmp")) + "/brumora-test-home-XXXXXX";

    if (mkdtemp (pattern.data()) == nullptr)
    {
        std::fprintf (stderr, "test main: cannot make a temporary home in %s\n", pattern.c_str());
        std::exit (1);
    }

    const juce::File privateHome (juce::String (pattern.c_str()));
    setenv ("HOME", pattern.c_str(), 1);
    setenv ("XDG_CONFIG_HOME", privateHome.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", privateHome.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);
    return privateHome;
}
#endif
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
    const auto privateHome = usePrivateHome();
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

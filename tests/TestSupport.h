#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace juce
{
// The framework's own step of its message loop; the tests run the loop by hand.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace TestSupport
{
// The home folder the test program was started with: the user's own. The test
// main gives every test a private temporary home instead (not on Windows,
// where the tests run in a Wine prefix of their own); this one is never read.
juce::File usersHome();

// Whether windows can be shown: on Linux that needs a display (xvfb-run).
inline bool hasDisplay()
{
#if JUCE_LINUX
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
#else
    return true;
#endif
}

// A window on the display, at its top left corner, as a producer sees it.
inline void showOnScreen (juce::Component& window)
{
    window.setTopLeftPosition (0, 0);
    window.addToDesktop (0);
    window.setVisible (true);
}

// Runs every call posted to the message thread so far. A marker call is
// posted behind them and the loop runs until it has run: under Wine a posted
// call may not be on the queue yet when the loop first looks, and calls run
// in the order they were posted.
inline void runPostedCalls()
{
    const auto markerRan = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([markerRan]
                                     {
                                         markerRan->store (true);
                                     });

    for (int waited = 0; waited < 2000 && ! markerRan->load(); ++waited)
    {
        while (juce::dispatchNextMessageOnSystemQueue (true) && ! markerRan->load())
        {
        }

        if (! markerRan->load())
            juce::Thread::sleep (1);
    }

    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

// Clicks a button as the mouse would and returns once the click has been
// handled (a disabled button takes none).
inline void click (juce::Button& button)
{
    button.triggerClick();
    runPostedCalls();
}

// Runs the message loop for a while, so that timers and delayed calls fire.
inline void runMessageLoopFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    while (juce::Time::getMillisecondCounter() < end)
    {
        runPostedCalls();
        juce::Thread::sleep (2);
    }
}

// Pictures for a developer to look at, written to pictures/ beside the test program.
inline void savePicture (const juce::Image& image, const juce::String& name)
{
    auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("pictures").getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace TestSupport

#pragma once

#include <juce_graphics/juce_graphics.h>

namespace juce
{
// The framework's own step of its message loop; the tests run the loop by hand.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace TestSupport
{
// Runs every call posted to the message thread so far.
inline void runPostedCalls()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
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

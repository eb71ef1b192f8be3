#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// Parameters, attachments and components need the framework's message
// machinery, so every test runs inside an initialised GUI environment.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}

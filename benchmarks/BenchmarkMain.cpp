#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Parameters and components need the framework's message machinery.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

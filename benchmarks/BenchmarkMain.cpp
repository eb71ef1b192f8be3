#include "PrivateHome.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <map>

namespace
{
// The console report, followed by how many times faster the plug-in's engine
// is than the per-sample reference on the same settings, what blocks of 32
// cost against blocks of 512, and what the per-value math costs against the
// AVX2 kernels.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
            if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : true)
                if (const auto counter = run.counters.find ("per_sample"); counter != run.counters.end())
                    perSample[run.run_name.str()] = counter->second.value;
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();

        for (const auto* settings : { "Defaults", "EveryStageOn" })
        {
            const auto engine = find (std::string ("Engine_") + settings + "/512");
            const auto engine32 = find (std::string ("Engine_") + settings + "/32");
            const auto reference = find (std::string ("Reference_") + settings + "/512");
            const auto avx2 = find (std::string ("EngineAvx2Math_") + settings + "/512");
            const auto perValue = find (std::string ("EnginePerValueMath_") + settings + "/512");

            if (engine > 0.0 && reference > 0.0)
                std::cout << settings << ": " << reference / engine << " times faster than the per-sample reference\n";

            if (engine > 0.0 && engine32 > 0.0)
                std::cout << settings << ": blocks of 32 cost " << engine32 / engine << " times blocks of 512 per sample\n";

            if (avx2 > 0.0 && perValue > 0.0)
                std::cout << settings << ": the per-value math costs " << perValue / avx2 << " times the AVX2 kernels\n";
        }
    }

private:
    double find (const std::string& name) const
    {
        const auto it = perSample.find (name);
        return it != perSample.end() ? it->second : 0.0;
    }

    std::map<std::string, double> perSample;
};
} // namespace

// Parameters and components need the framework's message machinery. The
// window benchmarks open at 100 % with no saved presets, whoever runs them.
int main (int argc, char** argv)
{
#if ! JUCE_WINDOWS
    juce::File usersOwnHome;
    const auto privateHome = usePrivateHome (usersOwnHome);
#endif

    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        benchmark::Initialize (&argc, argv);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks (&reporter);
        benchmark::Shutdown();
    }

#if ! JUCE_WINDOWS
    privateHome.deleteRecursively();
#endif
    return 0;
}

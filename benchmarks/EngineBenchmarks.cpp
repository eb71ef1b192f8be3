#include "processor/BrumoraAudioProcessor.h"
#include "reference/EngineDriver.h"
#include "reference/ReferenceVoiceEngine.h"

#include <benchmark/benchmark.h>

// Cost of the voice in nanoseconds per output sample: 48 kHz, stereo blocks
// (512 samples unless the name says otherwise), no editor open, a note
// sounding throughout. Reference_* runs the straightforward per-sample engine
// the tests keep as the yardstick, on the same settings.
namespace
{
using Settings = std::vector<std::pair<const char*, float>>;

const Settings defaults {};

const Settings everyStageOn { { "grit", 0.6f }, { "punch", 0.5f }, { "dark", 0.7f }, { "crush", 0.5f }, { "boost", 1.5f }, { "harm", 0.5f }, { "spdOn", 1.0f }, { "speed", 0.8f } };

void reportPerSample (benchmark::State& state, int blockSize)
{
    state.counters["per_sample"] = benchmark::Counter (blockSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The plug-in as a host runs it: the processor's whole block frame.
void renderPlugin (benchmark::State& state, const Settings& settings)
{
    const auto blockSize = static_cast<int> (state.range (0));
    BrumoraAudioProcessor processor;

    for (const auto& [id, value] : settings)
        setPlainValue (processor, id, value);

    processor.prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 36, static_cast<juce::uint8> (100)), 0);
    processor.processBlock (buffer, midi);
    midi.clear();

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    reportPerSample (state, blockSize);
}

void renderReference (benchmark::State& state, const Settings& settings)
{
    constexpr int blockSize = 512;
    EngineDriver<ReferenceVoiceEngine> driver (48000.0, blockSize);

    for (const auto& [id, value] : settings)
        driver.set (id, value);

    driver.render (blockSize, { { 0, 36 } });
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (auto _ : state)
    {
        driver.renderBlock (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    reportPerSample (state, blockSize);
}

void Engine_Defaults (benchmark::State& state) { renderPlugin (state, defaults); }
void Engine_EveryStageOn (benchmark::State& state) { renderPlugin (state, everyStageOn); }
void Reference_Defaults (benchmark::State& state) { renderReference (state, defaults); }
void Reference_EveryStageOn (benchmark::State& state) { renderReference (state, everyStageOn); }
} // namespace

BENCHMARK (Engine_Defaults)->Arg (512)->Arg (32);
BENCHMARK (Engine_EveryStageOn)->Arg (512)->Arg (32);
BENCHMARK (Reference_Defaults)->Arg (512);
BENCHMARK (Reference_EveryStageOn)->Arg (512);

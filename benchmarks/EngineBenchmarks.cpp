#include "processor/BrumoraAudioProcessor.h"
#include "processor/math/VoiceMath.h"
#include "reference/EngineDriver.h"
#include "reference/ReferenceVoiceEngine.h"

#include <benchmark/benchmark.h>

// Cost of the voice in nanoseconds per output sample: 48 kHz, stereo blocks
// (512 samples unless the name says otherwise), no editor open, a new note
// every second, as in a played bass line (a note left sounding for minutes
// would measure only its silent tail). Reference_* runs the straightforward
// per-sample engine the tests keep as the yardstick, on the same settings.
namespace
{
using Settings = std::vector<std::pair<const char*, float>>;

const Settings defaults {};

const Settings everyStageOn { { "grit", 0.6f }, { "punch", 0.5f }, { "dark", 0.7f }, { "crush", 0.5f }, { "boost", 1.5f }, { "harm", 0.5f }, { "spdOn", 1.0f }, { "speed", 0.8f } };

constexpr int sampleRate = 48000;
constexpr int noteNumber = 36;

// Whether the block that starts at this count of rendered samples starts a note.
bool startsNote (juce::int64 samplesRendered, int blockSize)
{
    return samplesRendered % sampleRate < blockSize;
}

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

    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto noteOn = juce::MidiMessage::noteOn (1, noteNumber, static_cast<juce::uint8> (100));
    juce::int64 samplesRendered = 0;

    for (auto _ : state)
    {
        midi.clear();

        if (startsNote (samplesRendered, blockSize))
            midi.addEvent (noteOn, 0);

        processor.processBlock (buffer, midi);
        samplesRendered += blockSize;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    reportPerSample (state, blockSize);
}

// An instance 30 seconds after its last note, as on a track that plays only
// now and then: the voice has gone quiet and rests, so a block costs only the
// frame around it.
void Engine_AtRest (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    BrumoraAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, noteNumber, static_cast<juce::uint8> (100)), 0);

    for (juce::int64 done = 0; done < 30 * sampleRate; done += blockSize)
    {
        processor.processBlock (buffer, midi);
        midi.clear();
    }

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
    EngineDriver<ReferenceVoiceEngine> driver (sampleRate, blockSize);

    for (const auto& [id, value] : settings)
        driver.set (id, value);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::int64 samplesRendered = 0;

    // The processor raises host notes by two octaves before the engine sees them.
    for (auto _ : state)
    {
        driver.renderBlock (buffer, startsNote (samplesRendered, blockSize) ? noteNumber + 24 : -1);
        samplesRendered += blockSize;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    reportPerSample (state, blockSize);
}

// The plug-in with one math kernel forced: the AVX2 kernels, or sin, tanh
// and exp one value at a time as on a processor without AVX2.
void renderPluginWithKernel (benchmark::State& state, const Settings& settings, VoiceMath::Kernel kernel)
{
    if (! VoiceMath::use (kernel))
    {
        state.SkipWithError ("this processor lacks the kernel");
        return;
    }

    renderPlugin (state, settings);
    VoiceMath::use (VoiceMath::fastest());
}

void Engine_Defaults (benchmark::State& state) { renderPlugin (state, defaults); }
void Engine_EveryStageOn (benchmark::State& state) { renderPlugin (state, everyStageOn); }
void EngineAvx2Math_Defaults (benchmark::State& state) { renderPluginWithKernel (state, defaults, VoiceMath::Kernel::avx2); }
void EngineAvx2Math_EveryStageOn (benchmark::State& state) { renderPluginWithKernel (state, everyStageOn, VoiceMath::Kernel::avx2); }
void EnginePerValueMath_Defaults (benchmark::State& state) { renderPluginWithKernel (state, defaults, VoiceMath::Kernel::perValue); }
void EnginePerValueMath_EveryStageOn (benchmark::State& state) { renderPluginWithKernel (state, everyStageOn, VoiceMath::Kernel::perValue); }
void Reference_Defaults (benchmark::State& state) { renderReference (state, defaults); }
void Reference_EveryStageOn (benchmark::State& state) { renderReference (state, everyStageOn); }
} // namespace

BENCHMARK (Engine_Defaults)->Arg (512)->Arg (32);
BENCHMARK (Engine_EveryStageOn)->Arg (512)->Arg (32);
BENCHMARK (Engine_AtRest)->Arg (512);
BENCHMARK (EngineAvx2Math_Defaults)->Arg (512);
BENCHMARK (EngineAvx2Math_EveryStageOn)->Arg (512);
BENCHMARK (EnginePerValueMath_Defaults)->Arg (512);
BENCHMARK (EnginePerValueMath_EveryStageOn)->Arg (512);
BENCHMARK (Reference_Defaults)->Arg (512);
BENCHMARK (Reference_EveryStageOn)->Arg (512);

#include "processor/BrumoraAudioProcessor.h"

#include <benchmark/benchmark.h>

// Cost of the voice in nanoseconds per output sample: 48 kHz, stereo blocks of
// 512 samples, no editor open, a note sounding throughout.
namespace
{
void setPlain (juce::RangedAudioParameter& parameter, float plainValue)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
}

void renderBlocks (benchmark::State& state, const std::function<void (BrumoraAudioProcessor&)>& configure)
{
    constexpr int blockSize = 512;
    BrumoraAudioProcessor processor;
    configure (processor);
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

    state.counters["per_sample"] = benchmark::Counter (blockSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Engine_Defaults (benchmark::State& state)
{
    renderBlocks (state, [] (BrumoraAudioProcessor&) {});
}

void Engine_EveryStageOn (benchmark::State& state)
{
    renderBlocks (state, [] (BrumoraAudioProcessor& p)
                  {
                      setPlain (*p.gritParam, 0.6f);
                      setPlain (*p.punchParam, 0.5f);
                      setPlain (*p.darkParam, 0.7f);
                      setPlain (*p.crushParam, 0.5f);
                      setPlain (*p.boostParam, 1.5f);
                      setPlain (*p.harmonicsParam, 0.5f);
                      setPlain (*p.speedActiveParam, 1.0f);
                      setPlain (*p.speedParam, 0.8f);
                  });
}
} // namespace

BENCHMARK (Engine_Defaults);
BENCHMARK (Engine_EveryStageOn);

#include "processor/BrumoraAudioProcessor.h"
#include "reference/EngineDriver.h"

#include <benchmark/benchmark.h>

// What slides and bends add to the voice's cost, in nanoseconds per output
// sample (48 kHz, 512-sample blocks): a bass line that holds its root and
// slides to a second key and back every second while the wheel moves every
// quarter second, against the same note-ons struck with the wheel at rest.
namespace
{
constexpr int sampleRate = 48000;
constexpr int blockSize = 512;

void renderLine (benchmark::State& state, bool legato)
{
    BrumoraAudioProcessor processor;
    setPlainValue (processor, "slide", legato ? 0.1f : 0.0f);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::int64 samplesRendered = 0;

    // Events due in the block that starts here, at their own positions.
    const auto addEventsOfBlock = [&] (juce::int64 blockStart)
    {
        for (auto position = blockStart; position < blockStart + blockSize; ++position)
        {
            const auto inSecond = position % sampleRate;
            const auto offset = static_cast<int> (position - blockStart);

            if (position == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 36, static_cast<juce::uint8> (100)), offset);

            if (inSecond == 100)
                midi.addEvent (juce::MidiMessage::noteOn (1, 43, static_cast<juce::uint8> (100)), offset);

            if (inSecond == sampleRate / 2)
                midi.addEvent (juce::MidiMessage::noteOff (1, 43), offset);

            if (legato && inSecond % (sampleRate / 4) == 7)
                midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + static_cast<int> (inSecond % 3) * 2000 - 2000), offset);
        }
    };

    for (auto _ : state)
    {
        midi.clear();
        addEventsOfBlock (samplesRendered);
        processor.processBlock (buffer, midi);
        samplesRendered += blockSize;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["per_sample"] = benchmark::Counter (blockSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Slides_StruckLine (benchmark::State& state) { renderLine (state, false); }
void Slides_LegatoLineWithBends (benchmark::State& state) { renderLine (state, true); }
} // namespace

BENCHMARK (Slides_StruckLine);
BENCHMARK (Slides_LegatoLineWithBends);

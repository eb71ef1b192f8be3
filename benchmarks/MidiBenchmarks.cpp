#include "processor/MidiEvents.h"

#include <benchmark/benchmark.h>

// What a block's copy of the host's MIDI costs as a controller lane or a
// faulty device floods it: the cost per message should stay the same from a
// few hundred messages up to the cap.
namespace
{
constexpr int blockSize = 64;
constexpr int maxEvents = 4096;

// Controller moves spread over the block, every eighth one a note-off.
juce::MidiBuffer flood (int numMessages)
{
    juce::MidiBuffer buffer;

    for (int i = 0; i < numMessages; ++i)
    {
        const auto position = i * blockSize / numMessages;

        if (i % 8 == 7)
            buffer.addEvent (juce::MidiMessage::noteOff (1, 36), position);
        else
            buffer.addEvent (juce::MidiMessage::controllerEvent (1, 1, i % 128), position);
    }

    return buffer;
}

void MidiCopy_FloodedBlock (benchmark::State& state)
{
    const auto numMessages = static_cast<int> (state.range (0));
    const auto source = flood (numMessages);
    juce::MidiBuffer target;
    target.ensureSize (static_cast<size_t> (MidiEvents::bytesForShortMessages (maxEvents)));

    for (auto _ : state)
    {
        MidiEvents::copyForBlock (source, target, 24, maxEvents, blockSize);
        benchmark::DoNotOptimize (target.data.getRawDataPointer());
    }

    state.SetItemsProcessed (state.iterations() * numMessages);
    state.counters["ns_per_message"] = benchmark::Counter (static_cast<double> (numMessages),
                                                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (MidiCopy_FloodedBlock)->Arg (256)->Arg (1024)->Arg (4096)->Unit (benchmark::kMicrosecond);

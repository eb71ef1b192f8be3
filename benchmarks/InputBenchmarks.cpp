#include "presets/PresetParameters.h"
#include "processor/BrumoraAudioProcessor.h"
#include "processor/XmlInput.h"

#include <benchmark/benchmark.h>

// How long a host or the preset browser waits on a damaged or crafted state
// block or preset file before it is refused, beside what a real state costs.
// Without bounds, the time to read an element grows with the square of its
// attribute count: a megabyte of attributes would hold the host for minutes.
namespace
{
constexpr juce::uint32 stateMarker = 0x21324356;

// One element with this many distinct attributes.
std::string elementWithAttributes (const char* tag, int count)
{
    std::string text = std::string ("<") + tag;

    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string (i) + "=\"0\"";

    return text + "/>";
}

juce::MemoryBlock wrappedState (const std::string& text)
{
    const auto length = static_cast<juce::uint32> (text.size() + 1);
    juce::MemoryBlock block;
    block.append (&stateMarker, 4);
    block.append (&length, 4);
    block.append (text.c_str(), text.size() + 1);
    return block;
}

void restoreState (benchmark::State& state, const juce::MemoryBlock& block)
{
    BrumoraAudioProcessor processor;

    for (auto _ : state)
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    state.counters["bytes"] = static_cast<double> (block.getSize());
}

// 80,000 attributes, about 0.9 MB: refused by its size.
void StateInput_MegabyteOfAttributes (benchmark::State& state)
{
    restoreState (state, wrappedState (elementWithAttributes ("BrumoraState", 80000)));
}

// As many attributes as fit under the size limit: refused at the first
// attribute past the bound.
void StateInput_AttributesUpToTheSizeLimit (benchmark::State& state)
{
    auto text = elementWithAttributes ("BrumoraState", 6000);

    if (text.size() >= XmlInput::maxDocumentBytes)
        state.SkipWithError ("the state no longer fits under the size limit");

    restoreState (state, wrappedState (text));
}

// What a host's real state costs to restore, for comparison.
void StateInput_RealState (benchmark::State& state)
{
    BrumoraAudioProcessor source;
    juce::MemoryBlock block;
    source.getStateInformation (block);
    restoreState (state, block);
}

// The preset browser reads a user preset file for every entry the mouse moves over.
void PresetInput_MegabyteOfAttributes (benchmark::State& state)
{
    juce::TemporaryFile file (".xml");
    file.getFile().replaceWithText (elementWithAttributes ("Brumora_Preset", 80000));

    for (auto _ : state)
        benchmark::DoNotOptimize (PresetParameters::readUserPresetFile (file.getFile()));
}

void PresetInput_AttributesUpToTheSizeLimit (benchmark::State& state)
{
    juce::TemporaryFile file (".xml");
    file.getFile().replaceWithText (elementWithAttributes ("Brumora_Preset", 6000));

    for (auto _ : state)
        benchmark::DoNotOptimize (PresetParameters::readUserPresetFile (file.getFile()));
}
} // namespace

BENCHMARK (StateInput_MegabyteOfAttributes)->Unit (benchmark::kMicrosecond);
BENCHMARK (StateInput_AttributesUpToTheSizeLimit)->Unit (benchmark::kMicrosecond);
BENCHMARK (StateInput_RealState)->Unit (benchmark::kMicrosecond);
BENCHMARK (PresetInput_MegabyteOfAttributes)->Unit (benchmark::kMicrosecond);
BENCHMARK (PresetInput_AttributesUpToTheSizeLimit)->Unit (benchmark::kMicrosecond);

#include "editor/BrumoraAudioProcessorEditor.h"
#include "plugin/BrumoraPlugin.h"
#include "presets/FactoryPresets.h"

#include <benchmark/benchmark.h>

// What the message thread spends on one entry while the mouse runs down the
// open factory list: the list's look-and-feel draws the newly highlighted
// entry, which finds the preset by name, applies it to the parameters (the
// host hears of each) and the controls, and asks for the test note. The
// entries are visited in library order, so every step is a new preset.
namespace
{
void Preset_HoverPreview (benchmark::State& state)
{
    BrumoraPlugin processor;
    processor.prepareToPlay (48000.0, 512);
    std::unique_ptr<juce::AudioProcessorEditor> window (processor.createEditorIfNeeded());
    auto& editor = dynamic_cast<BrumoraAudioProcessorEditor&> (*window);

    const juce::Rectangle<int> entry { 0, 0, 200, 24 };
    juce::Image image (juce::Image::ARGB, entry.getWidth(), entry.getHeight(), true);
    juce::Graphics g (image);
    size_t row = 0;

    for (auto _ : state)
    {
        editor.presets.presetPreviewLookAndFeel->drawPopupMenuItem (g, entry, false, true, true, false, false, factoryPresets[row].name,
                                                            {}, nullptr, nullptr);
        row = (row + 1) % factoryPresets.size();
        benchmark::DoNotOptimize (processor.testNoteRequested.load());
    }

    state.counters["presets"] = static_cast<double> (factoryPresets.size());
    window.reset();
}
} // namespace

BENCHMARK (Preset_HoverPreview)->Unit (benchmark::kMicrosecond);

#include "look/EnvelopeVisualizerComponent.h"
#include "look/ScopeComponent.h"

#include <benchmark/benchmark.h>

// One repaint of the window's animated displays into an image with the
// software renderer, as the 16 ms timer asks for it.
namespace
{
void paintInto (benchmark::State& state, juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        component.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}

void Look_ScopePaint (benchmark::State& state)
{
    ScopeComponent scope;
    scope.setSize (1160, 130);
    const std::vector<float> loud (512, 0.7f);
    scope.pushSamples (loud.data(), 512);
    paintInto (state, scope);
}

void Look_EnvelopePaint (benchmark::State& state)
{
    EnvelopeVisualizerComponent view;
    view.setSize (270, 160);
    view.setADSR (0.01f, 0.25f, 0.8f, 0.3f);
    paintInto (state, view);
}
} // namespace

BENCHMARK (Look_ScopePaint)->Unit (benchmark::kMillisecond);
BENCHMARK (Look_EnvelopePaint)->Unit (benchmark::kMicrosecond);

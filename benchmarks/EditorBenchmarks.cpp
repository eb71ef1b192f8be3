#include "editor/BrumoraAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <ctime>
#include <thread>

namespace juce
{
// The framework's own step of its message loop; the benchmark runs the loop by hand.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Share of one core that an open window costs the message thread while notes
// play: the wave display repainting 60 times a second and the readouts
// following every block. An audio thread renders in real time meanwhile.
// Needs a display (run under xvfb-run).
namespace
{
// Without a window manager the display reports harmless errors that would
// otherwise end a bare program.
int ignoreXErrors (Display*, XErrorEvent*)
{
    return 0;
}

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) * 1.0e-9;
}

void Editor_OpenWindowCpuShare (benchmark::State& state)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    const auto seconds = static_cast<double> (state.range (0));

    XSetErrorHandler (ignoreXErrors);

    BrumoraAudioProcessor processor;
    processor.getWindowSettings().setFile ({}); // the window at 100 %, whatever size this machine saved
    processor.prepareToPlay (sampleRate, blockSize);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    editor->addToDesktop (0);
    editor->setVisible (true);

    for (auto _ : state)
    {
        std::atomic<bool> playing { true };
        std::thread audioThread ([&]
                                 {
                                     juce::AudioBuffer<float> buffer (2, blockSize);
                                     const auto blockTime = std::chrono::duration<double> (blockSize / sampleRate);
                                     auto next = std::chrono::steady_clock::now();

                                     for (int block = 0; playing; ++block)
                                     {
                                         juce::MidiBuffer midi;

                                         if (block % 90 == 0)
                                             midi.addEvent (juce::MidiMessage::noteOn (1, 36 + (block / 90) % 12, static_cast<juce::uint8> (100)), 0);

                                         processor.processBlock (buffer, midi);
                                         next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockTime);
                                         std::this_thread::sleep_until (next);
                                     }
                                 });

        const auto cpuStart = threadCpuSeconds();
        const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;

        while (juce::Time::getMillisecondCounterHiRes() < end)
            juce::dispatchNextMessageOnSystemQueue (false);

        const auto cpuUsed = threadCpuSeconds() - cpuStart;
        playing = false;
        audioThread.join();

        state.counters["cpu_share_percent"] = 100.0 * cpuUsed / seconds;
    }

    editor.reset();
}
} // namespace

BENCHMARK (Editor_OpenWindowCpuShare)->Arg (10)->Iterations (1)->Unit (benchmark::kSecond);

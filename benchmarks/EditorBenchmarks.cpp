#include "editor/BrumoraAudioProcessorEditor.h"
#include "plugin/BrumoraPlugin.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <pthread.h>
#include <thread>
#include <utility>
#include <vector>

namespace juce
{
// The framework's own step of its message loop; the benchmark runs the loop by hand.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Share of one core that an open window costs the message thread while notes
// play (the wave display moving 60 times a second and the readouts following
// every block) and over silence, where nothing on screen moves. An audio
// thread renders in real time meanwhile. Needs a display (run under xvfb-run).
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

// An audio thread that plays blocks in real time until `playing` is false,
// with a new host note every blocksPerNote blocks (0: none, only the notes
// in firstEvents at the blocks given there). Given blockTook, it runs
// at real-time priority where the system allows, as hosts run their audio,
// and reports how long each block took, in microseconds.
std::thread playInRealTime (BrumoraAudioProcessor& processor, double sampleRate, int blockSize, int blocksPerNote,
                            const std::atomic<bool>& playing, std::function<void (double)> blockTook = {},
                            std::vector<std::pair<int, juce::MidiMessage>> firstEvents = {})
{
    return std::thread ([&processor, &playing, sampleRate, blockSize, blocksPerNote, blockTook, firstEvents]
                        {
                            if (blockTook != nullptr)
                            {
                                sched_param realtime {};
                                realtime.sched_priority = 80;
                                pthread_setschedparam (pthread_self(), SCHED_FIFO, &realtime);
                            }

                            juce::AudioBuffer<float> buffer (2, blockSize);
                            const auto blockTime = std::chrono::duration<double> (blockSize / sampleRate);
                            auto next = std::chrono::steady_clock::now();

                            for (int block = 0; playing; ++block)
                            {
                                juce::MidiBuffer midi;

                                if (blocksPerNote > 0 && block % blocksPerNote == 0)
                                    midi.addEvent (juce::MidiMessage::noteOn (1, 36 + (block / blocksPerNote) % 12, static_cast<juce::uint8> (100)), 0);

                                for (const auto& [atBlock, message] : firstEvents)
                                    if (atBlock == block)
                                        midi.addEvent (message, 0);

                                const auto start = std::chrono::steady_clock::now();
                                processor.processBlock (buffer, midi);

                                if (blockTook != nullptr)
                                    blockTook (std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count());

                                next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockTime);
                                std::this_thread::sleep_until (next);
                            }
                        });
}

void runMessageLoop (double milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

// The message thread's share of a core over `seconds` with the window open at
// 100 %, after `settleSeconds` in which the window has come to what it shows.
void measureOpenWindow (benchmark::State& state, int blocksPerNote, std::vector<std::pair<int, juce::MidiMessage>> firstEvents, double settleSeconds, bool emptyWindow = false)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    const auto seconds = static_cast<double> (state.range (0));

    XSetErrorHandler (ignoreXErrors);

    BrumoraPlugin processor;
    processor.prepareToPlay (sampleRate, blockSize);
    std::unique_ptr<juce::Component> editor;

    if (emptyWindow)
    {
        editor = std::make_unique<juce::Component>();
        editor->setSize (1200, 730);
    }
    else
    {
        editor.reset (processor.createEditorIfNeeded());
    }

    editor->addToDesktop (0);
    editor->setVisible (true);

    for (auto _ : state)
    {
        std::atomic<bool> playing { true };
        auto audioThread = playInRealTime (processor, sampleRate, blockSize, blocksPerNote, playing, {}, firstEvents);
        runMessageLoop (settleSeconds * 1000.0);

        const auto cpuStart = threadCpuSeconds();
        runMessageLoop (seconds * 1000.0);
        const auto cpuUsed = threadCpuSeconds() - cpuStart;
        playing = false;
        audioThread.join();

        state.counters["cpu_share_percent"] = 100.0 * cpuUsed / seconds;
    }

    editor.reset();
}

// While an 808 plays: a new note every 90 blocks (about a second).
void Editor_OpenWindowCpuShare (benchmark::State& state)
{
    measureOpenWindow (state, 90, {}, 0.0);
}

// Over silence: the voice never struck (argument 1 = 0), or struck once,
// released and died away before the measurement starts (= 1). The blocks
// keep coming, as a host's transport keeps running.
void Editor_SilentWindowCpuShare (benchmark::State& state)
{
    std::vector<std::pair<int, juce::MidiMessage>> events;

    if (state.range (1) == 1)
        events = { { 0, juce::MidiMessage::noteOn (1, 36, static_cast<juce::uint8> (100)) }, { 20, juce::MidiMessage::noteOff (1, 36) } };

    measureOpenWindow (state, 0, events, 6.0);
}

// The floor under both: an empty window of the framework's, the same size,
// over the same silent blocks. Any window of it pays this for the framework's
// own polling (the screen-refresh clock, the X connection).
void Editor_EmptyWindowCpuShare (benchmark::State& state)
{
    measureOpenWindow (state, 0, {}, 6.0, true);
}

// Plays in real time while `during` runs on this thread, then reports the
// longest and the median block.
template <typename During>
void reportBlocksWhile (benchmark::State& state, BrumoraAudioProcessor& processor, double sampleRate, int blockSize, During&& during)
{
    std::atomic<bool> playing { true };
    std::vector<double> blockMicroseconds;
    blockMicroseconds.reserve (1 << 20);

    auto audioThread = playInRealTime (processor, sampleRate, blockSize, 300, playing, [&] (double microseconds)
                                       {
                                           blockMicroseconds.push_back (microseconds);
                                       });
    during();
    playing = false;
    audioThread.join();

    std::sort (blockMicroseconds.begin(), blockMicroseconds.end());
    state.counters["longest_block_us"] = blockMicroseconds.back();
    state.counters["median_block_us"] = blockMicroseconds[blockMicroseconds.size() / 2];
    state.counters["blocks"] = static_cast<double> (blockMicroseconds.size());
}

// The longest block an audio thread takes, at 128 samples in real time, while
// the window opens and closes five times (argument 1), against the typical
// (median) block, and against the same time with no window at all (argument
// 0), which shows what the machine's own scheduling costs. Opening and
// closing must never hold up a block. The process's first window is opened
// before playback: the framework asks the desktop for its theme in a child
// process then, once, and the copy-on-write faults that follow that fork
// would cost any running thread of the process, not this plug-in's blocks.
void Editor_LongestBlockWhileWindowOpensAndCloses (benchmark::State& state)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 128;

    XSetErrorHandler (ignoreXErrors);

    BrumoraPlugin processor;
    processor.prepareToPlay (sampleRate, blockSize);
    std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditorIfNeeded()).reset();

    for (auto _ : state)
    {
        reportBlocksWhile (state, processor, sampleRate, blockSize, [&]
                           {
                               const auto start = juce::Time::getMillisecondCounterHiRes();

                               for (int i = 0; i < 5 && state.range (0) == 1; ++i)
                               {
                                   std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
                                   editor->addToDesktop (0);
                                   editor->setVisible (true);

                                   for (int step = 0; step < 20; ++step)
                                       juce::dispatchNextMessageOnSystemQueue (true);

                                   editor.reset();
                               }

                               while (juce::Time::getMillisecondCounterHiRes() < start + 500.0)
                                   juce::dispatchNextMessageOnSystemQueue (true);
                           });
    }
}

// The longest block an audio thread takes, at 128 samples in real time, while
// the window's drag tile bounces the sound again and again for two seconds
// (argument 1), against the same time without bounces (argument 0). A bounce
// renders on a thread of its own with an engine of its own, so no block waits
// on it; on a machine with few cores the two only share the processors.
void Editor_LongestBlockWhileBouncing (benchmark::State& state)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 128;

    XSetErrorHandler (ignoreXErrors);

    BrumoraPlugin processor;
    processor.prepareToPlay (sampleRate, blockSize);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    std::unique_ptr<BrumoraAudioProcessorEditor> editor (dynamic_cast<BrumoraAudioProcessorEditor*> (processor.createEditorIfNeeded()));
    juce::TemporaryFile folder;
    editor->bounceTile.setFolder (folder.getFile());

    for (auto _ : state)
    {
        int bounces = 0;

        reportBlocksWhile (state, processor, sampleRate, blockSize, [&]
                           {
                               const auto start = juce::Time::getMillisecondCounterHiRes();

                               while (juce::Time::getMillisecondCounterHiRes() < start + 2000.0)
                               {
                                   if (state.range (0) == 1 && editor->bounceTile.getEngine().getState() != BounceEngine::State::rendering)
                                   {
                                       // Each bounce a new sound, so none is skipped as already written.
                                       editor->bounceTile.setChosenNote (24 + bounces % 36);
                                       editor->bounceTile.bounce();
                                       ++bounces;
                                   }

                                   juce::dispatchNextMessageOnSystemQueue (true);
                                   juce::Thread::sleep (1);
                               }
                           });

        editor->bounceTile.getEngine().waitUntilDone (30000);
        state.counters["bounces"] = bounces;
    }

    editor.reset();
    folder.getFile().deleteRecursively();
}
} // namespace

BENCHMARK (Editor_OpenWindowCpuShare)->Arg (10)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK (Editor_SilentWindowCpuShare)->Args ({ 10, 0 })->Args ({ 10, 1 })->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK (Editor_EmptyWindowCpuShare)->Arg (10)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK (Editor_LongestBlockWhileWindowOpensAndCloses)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (Editor_LongestBlockWhileBouncing)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

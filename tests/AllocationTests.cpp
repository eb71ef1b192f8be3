#include "ProcessorHarness.h"
#include "editor/BrumoraAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

// This test program replaces the global allocation functions, and wraps the C
// library's malloc, calloc and realloc at link time where the linker can, to
// count heap allocations made while the flag is up.
namespace
{
// Counted on the thread that raised the flag only: a bounce renders on a
// thread of its own, and its allocations are not the audio thread's.
thread_local bool counting = false;
std::atomic<int> allocations { 0 };

void countAllocation()
{
    if (counting)
        allocations.fetch_add (1, std::memory_order_relaxed);
}

void* allocate (std::size_t size)
{
    countAllocation();

    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

#if BRUMORA_WRAP_MALLOC
extern "C"
{
    void* __real_malloc (std::size_t);
    void* __real_calloc (std::size_t, std::size_t);
    void* __real_realloc (void*, std::size_t);

    void* __wrap_malloc (std::size_t size)
    {
        countAllocation();
        return __real_malloc (size);
    }

    void* __wrap_calloc (std::size_t count, std::size_t size)
    {
        countAllocation();
        return __real_calloc (count, size);
    }

    void* __wrap_realloc (void* p, std::size_t size)
    {
        countAllocation();
        return __real_realloc (p, size);
    }
}
#endif

// Once prepared, with no window open, rendering never touches the heap: not
// for notes, retriggers, clicked keys, test notes, sysex, or any setting.
TEST (AudioThread, ProcessBlockDoesNotAllocateWithTheWindowClosed)
{
    ProcessorHarness harness (48000.0, 512);

    for (const auto& [id, value] : { std::pair { "grit", 0.5f }, { "dark", 0.8f }, { "crush", 0.6f }, { "boost", 2.0f }, { "spdOn", 1.0f } })
        harness.set (id, value);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    const juce::uint8 sysex[] = { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0xf7 };

    harness.processor.processBlock (buffer, midi); // the first block after preparing may settle filter state

    counting = true;

    for (int block = 0; block < 200; ++block)
    {
        midi.clear();

        if (block % 7 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 30 + block % 40, static_cast<juce::uint8> (100)), block % 512);

        if (block % 11 == 0)
            midi.addEvent (sysex, sizeof (sysex), 3);

        if (block % 13 == 0)
        {
            harness.processor.lastNoteNumber = 60;
            harness.processor.testNoteRequested = true;
        }

        harness.processor.processBlock (buffer, midi);
    }

    counting = false;
    EXPECT_EQ (allocations.load(), 0);
}

// The host may change the program between blocks on the audio thread: every
// factory preset is applied, and the voice restarted, without the heap.
TEST (AudioThread, ProgramChangesDoNotAllocate)
{
    ProcessorHarness harness (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    harness.processor.processBlock (buffer, midi);

    counting = true;

    for (int program = 0; program < harness.processor.getNumPrograms(); ++program)
    {
        harness.processor.setCurrentProgram (program);
        midi.clear();

        if (program % 5 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36, static_cast<juce::uint8> (100)), 0);

        harness.processor.processBlock (buffer, midi);
    }

    counting = false;
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_EQ (harness.processor.getCurrentProgram(), harness.processor.getNumPrograms() - 1);
}

// MIDI that does not fit the voice's storage, or that only a message object
// could carry, is skipped without touching the heap.
TEST (AudioThread, ProcessBlockDoesNotAllocateForAnyMidi)
{
    std::vector<juce::uint8> longSysex (4096, 0x11);
    longSysex.front() = 0xf0;
    longSysex.back() = 0xf7;
    const juce::uint8 shortSysex[] = { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0xf7 };

    struct Case
    {
        const char* name;
        std::function<void (juce::MidiBuffer&)> fill;
    };

    const Case cases[] = {
        { "12-byte sysex", [&] (juce::MidiBuffer& midi)
          {
              midi.addEvent (shortSysex, sizeof (shortSysex), 5);
          } },
        { "4 KB sysex", [&] (juce::MidiBuffer& midi)
          {
              midi.addEvent (longSysex.data(), static_cast<int> (longSysex.size()), 7);
          } },
        { "2000 events in one block", [&] (juce::MidiBuffer& midi)
          {
              for (int i = 0; i < 2000; ++i)
                  midi.addEvent (i % 2 == 0 ? juce::MidiMessage::noteOn (1 + i % 16, i % 128, static_cast<juce::uint8> (1 + i % 127))
                                            : juce::MidiMessage::controllerEvent (1, i % 120, i % 128),
                                 i % 512);
          } },
        { "10000 events in one block", [&] (juce::MidiBuffer& midi)
          {
              for (int i = 0; i < 10000; ++i)
                  midi.addEvent (juce::MidiMessage::noteOn (1, 36 + i % 24, static_cast<juce::uint8> (100)), i % 512);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorHarness harness (48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        c.fill (midi);

        juce::MidiBuffer none;
        harness.processor.processBlock (buffer, none);

        allocations = 0;
        counting = true;

        for (int block = 0; block < 4; ++block)
            harness.processor.processBlock (buffer, midi);

        counting = false;
        EXPECT_EQ (allocations.load(), 0);
    }
}

// With the window open, blocks hand it their samples and readouts through
// storage made in advance: still nothing on the heap, whatever is played.
TEST (AudioThread, ProcessBlockDoesNotAllocateWithTheWindowOpen)
{
    ProcessorHarness harness (48000.0, 512);

    for (const auto& [id, value] : { std::pair { "grit", 0.5f }, { "dark", 0.8f }, { "crush", 0.6f }, { "boost", 2.0f }, { "spdOn", 1.0f } })
        harness.set (id, value);

    std::unique_ptr<juce::AudioProcessorEditor> editor (harness.processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    harness.processor.processBlock (buffer, midi);

    allocations = 0;
    counting = true;

    for (int block = 0; block < 200; ++block)
    {
        midi.clear();

        if (block % 7 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 30 + block % 40, static_cast<juce::uint8> (100)), block % 512);

        if (block % 13 == 0)
        {
            harness.processor.lastNoteNumber = 60;
            harness.processor.testNoteRequested = true;
        }

        if (block % 17 == 0)
            harness.processor.restartVoice();

        harness.processor.processBlock (buffer, midi);
    }

    counting = false;
    EXPECT_EQ (allocations.load(), 0);
    editor.reset();
}

// A bounce from the window renders on its own thread with its own engine:
// blocks played meanwhile still touch no heap and never wait for it.
TEST (AudioThread, ProcessBlockDoesNotAllocateWhileABounceRuns)
{
    ProcessorHarness harness (48000.0, 512);
    std::unique_ptr<BrumoraAudioProcessorEditor> editor (dynamic_cast<BrumoraAudioProcessorEditor*> (harness.processor.createEditorIfNeeded()));
    ASSERT_NE (editor, nullptr);
    juce::TemporaryFile folder;
    editor->bounceTile.setFolder (folder.getFile());

    // The bounce takes a millisecond a block, so that it is still rendering
    // while every block here plays.
    BounceEngine::blockSeam = []
    {
        juce::Thread::sleep (1);
    };

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    harness.processor.processBlock (buffer, midi);

    editor->bounceTile.bounce();
    const auto& engine = editor->bounceTile.getEngine();
    ASSERT_EQ (engine.getState(), BounceEngine::State::rendering);

    allocations = 0;
    counting = true;
    int blocks = 0;

    for (; blocks < 100 && engine.getState() == BounceEngine::State::rendering; ++blocks)
    {
        midi.clear();

        if (blocks % 7 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 30 + blocks % 40, static_cast<juce::uint8> (100)), blocks % 512);

        harness.processor.processBlock (buffer, midi);
    }

    counting = false;
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_EQ (blocks, 100) << "the bounce ran through every block";

    EXPECT_TRUE (engine.waitUntilDone (60000));
    EXPECT_EQ (engine.getState(), BounceEngine::State::done) << engine.getError();
    BounceEngine::blockSeam = nullptr;
    editor.reset();
}

#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// This test program replaces the global allocation functions to count heap
// allocations made while the flag is up.
namespace
{
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };

void* allocate (std::size_t size)
{
    if (counting.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);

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

// With a window open the design posts the readouts and a copy of every block
// to the message thread, which allocates; that is documented, not forbidden.
TEST (AudioThread, OpenWindowPostsItsValues)
{
    ProcessorHarness harness (48000.0, 512);
    std::unique_ptr<juce::AudioProcessorEditor> editor (harness.processor.createEditorIfNeeded());
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 36, static_cast<juce::uint8> (100)), 0);

    allocations = 0;
    counting = true;
    harness.processor.processBlock (buffer, midi);
    counting = false;

    EXPECT_GT (allocations.load(), 0);
    editor.reset();
}

#include "AudioMeasures.h"
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

// MIDI as hosts deliver it at the edge of the processor: blocks of no
// samples that only flush events, positions outside the block, more messages
// than a block holds, panic, and keys whose note-off never comes. What a
// producer hears is checked: the next note's level and pitch, silence.
namespace
{
using AudioMeasures::frequency;
using AudioMeasures::rms;

constexpr double rate = 48000.0;

struct Event
{
    int position;
    juce::MidiMessage message;
};

struct Block
{
    int numSamples;
    std::vector<Event> events;
};

// Plays the blocks in order through the processor, as a host calls it.
std::vector<float> play (ProcessorHarness& harness, const std::vector<Block>& blocks)
{
    std::vector<float> out;

    for (const auto& block : blocks)
    {
        juce::AudioBuffer<float> buffer (2, block.numSamples);
        juce::MidiBuffer midi;

        for (const auto& event : block.events)
            midi.addEvent (event.message, event.position);

        harness.processor.processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block.numSamples);
    }

    return out;
}

juce::MidiMessage on (int note, int velocity = 100) { return juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (velocity)); }
juce::MidiMessage off (int note) { return juce::MidiMessage::noteOff (1, note); }
juce::MidiMessage controller (int number, int value = 0) { return juce::MidiMessage::controllerEvent (1, number, value); }

// Blocks of 512 samples, with the given events at positions counted from the start.
std::vector<Block> blocksOf (int numSamples, const std::vector<Event>& events)
{
    std::vector<Block> blocks;

    for (int done = 0; done < numSamples; done += 512)
    {
        Block block { juce::jmin (512, numSamples - done), {} };

        for (const auto& event : events)
            if (event.position >= done && event.position < done + block.numSamples)
                block.events.push_back ({ event.position - done, event.message });

        blocks.push_back (block);
    }

    return blocks;
}

void append (std::vector<Block>& blocks, const std::vector<Block>& more)
{
    blocks.insert (blocks.end(), more.begin(), more.end());
}

ProcessorHarness& slideHarness (ProcessorHarness& harness)
{
    harness.set ("slide", 0.1f);
    harness.set ("pamt", 0.0f);
    harness.processor.seedRandomGenerators (4);
    return harness;
}
} // namespace

// Host note 36 held, then let go in one of the ways a host may deliver a
// release; host note 43 a moment later, while 36 still rings, must strike:
// its own pitch at once, at the level of a note struck on a fresh voice, not
// a glide on the old one. A key whose release never comes counts as let go
// once its note has died away.
TEST (MidiBoundary, EveryReleaseReachesTheVoice)
{
    struct Case
    {
        const char* name;
        std::vector<Block> release;
        int wait = 14400;
    };

    std::vector<Event> crowd;

    for (int i = 0; i < 5000; ++i)
        crowd.push_back ({ i % 512, juce::MidiMessage::aftertouchChange (1, 40, i % 128) });

    crowd.push_back ({ 511, off (36) });

    const Case cases[] = {
        { "note-off in a block of no samples", { { 0, { { 0, off (36) } } } } },
        { "note-off past the block's end", { { 512, { { 512, off (36) } } } } },
        { "note-off far past the block's end", { { 512, { { 100000, off (36) } } } } },
        { "note-off before the block's start", { { 512, { { -5, off (36) } } } } },
        { "note-on at velocity zero", { { 512, { { 10, on (36, 0) } } } } },
        { "note-off after more messages than a block holds", { { 512, crowd } } },
        { "all notes off", { { 512, { { 10, controller (123) } } } } },
        { "all sound off", { { 512, { { 10, controller (120) } } } } },
        { "all notes off in a block of no samples", { { 0, { { 0, controller (123) } } } } },
        { "no release at all, the note long died away", { { 512, {} } }, 4 * 48000 },
    };

    ProcessorHarness freshHarness;
    const auto fresh = play (slideHarness (freshHarness), blocksOf (24000, { { 0, on (43) } }));
    const auto freshLevel = rms (fresh, rate, 0.02, 0.3);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorHarness harness;
        auto blocks = blocksOf (2048, { { 0, on (36) } });
        append (blocks, c.release);
        append (blocks, blocksOf (c.wait, {}));
        append (blocks, blocksOf (24000, { { 0, on (43) } }));

        const auto all = play (slideHarness (harness), blocks);
        const std::vector<float> next (all.end() - 24000, all.end());

        EXPECT_TRUE (std::any_of (next.begin(), next.begin() + 200, [] (float s)
                                  {
                                      return s == 0.0f;
                                  }))
            << "strikes";
        EXPECT_NEAR (frequency (next, rate, 0.02, 0.2), 440.0 * std::pow (2.0, (43 + 24 - 105) / 12.0), 0.3);
        EXPECT_NEAR (rms (next, rate, 0.02, 0.3) / freshLevel, 1.0, 0.05) << "full level";
    }
}

// A key held while the voice still sounds keeps sliding: the rule for keys
// whose release never came only applies once the note has died away.
TEST (MidiBoundary, HeldKeySlidesWhileTheNoteSounds)
{
    ProcessorHarness harness;
    const auto out = play (slideHarness (harness), blocksOf (48000, { { 0, on (36) }, { 24000, on (43) } }));

    EXPECT_FALSE (std::any_of (out.begin() + 24000, out.begin() + 24400, [] (float s)
                               {
                                   return s == 0.0f;
                               }));
    EXPECT_NEAR (frequency (out, rate, 0.75, 0.95), 440.0 * std::pow (2.0, (43 + 24 - 105) / 12.0), 0.3);
}

// All sound off fades the voice to silence within 5 ms, without a step
// larger than the sound's own; all notes off lets it ring on.
TEST (MidiBoundary, PanicSilencesOrRingsOut)
{
    struct Case
    {
        int controller;
        bool silent;
    };

    for (const auto c : { Case { 120, true }, Case { 123, false } })
    {
        SCOPED_TRACE (c.controller);
        ProcessorHarness harness;
        constexpr int at = 12000 + 100;
        const auto out = play (harness, blocksOf (24000, { { 0, on (36) }, { at, controller (c.controller) } }));

        float largestStep = 0.0f, largestStepInFade = 0.0f;

        for (int i = 1000; i < at; ++i)
            largestStep = std::max (largestStep, std::abs (out[static_cast<size_t> (i)] - out[static_cast<size_t> (i - 1)]));

        for (int i = at; i < at + 240; ++i)
            largestStepInFade = std::max (largestStepInFade, std::abs (out[static_cast<size_t> (i)] - out[static_cast<size_t> (i - 1)]));

        EXPECT_LE (largestStepInFade, largestStep) << "no click";

        const auto after = rms (out, rate, (at + 240) / rate, 0.5);

        if (c.silent)
            EXPECT_EQ (after, 0.0);
        else
            EXPECT_GT (after, 0.5 * rms (out, rate, (at - 2400) / rate, at / rate));
    }
}

// After all sound off, every way a sound starts is heard at the level it has
// on a voice that never panicked: a host note, the window's test note (the
// hover preview plays one), and a restart (the test loop and choosing a
// preset restart the voice).
TEST (MidiBoundary, EverySoundStartIsHeardAfterAllSoundOff)
{
    enum class Start
    {
        hostNote,
        testNote,
        restart
    };

    struct Case
    {
        const char* name;
        Start start;
    };

    constexpr int panicAt = 6000, startAt = 12288, heardFor = 12000;

    const auto playStart = [] (ProcessorHarness& harness, Start start, bool panic)
    {
        auto blocks = blocksOf (startAt, { { 0, on (36) }, { 3000, off (36) } });

        if (panic)
            blocks[panicAt / 512].events.push_back ({ panicAt % 512, controller (120) });

        play (harness, blocks);

        if (start == Start::testNote)
            harness.processor.testNoteRequested = true;
        else if (start == Start::restart)
            harness.processor.restartVoice();

        const auto heard = play (harness, blocksOf (heardFor, start == Start::hostNote ? std::vector<Event> { { 0, on (36) } } : std::vector<Event> {}));
        return rms (heard, rate, 0.0, heardFor / rate);
    };

    for (const auto& c : { Case { "host note", Start::hostNote }, Case { "test note", Start::testNote }, Case { "restart", Start::restart } })
    {
        SCOPED_TRACE (c.name);
        ProcessorHarness calm, panicked;
        const auto expected = playStart (calm, c.start, false);
        const auto heard = playStart (panicked, c.start, true);

        EXPECT_GT (expected, 0.1);
        EXPECT_NEAR (heard / expected, 1.0, 0.05);
    }
}

// The wheel moved before the first note, in a block with no note or in one
// of no samples, bends the first note.
TEST (MidiBoundary, WheelBeforeTheFirstNoteBendsIt)
{
    const auto bentTarget = 440.0 * std::pow (2.0, (45 + 24 + 2 - 105) / 12.0);

    struct Case
    {
        const char* name;
        std::vector<Block> wheel;
    };

    const auto full = juce::MidiMessage::pitchWheel (1, 16383);
    const Case cases[] = {
        { "in a block of no samples", { { 0, { { 0, full } } } } },
        { "in a block without a note", { { 512, { { 300, full } } } } },
        { "in the note's block, before it", { { 0, {} } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorHarness harness;
        harness.set ("pamt", 0.0f);
        auto blocks = c.wheel;
        const auto sameBlock = c.wheel.front().events.empty();
        append (blocks, blocksOf (24000, sameBlock ? std::vector<Event> { { 10, full }, { 200, on (45) } } : std::vector<Event> { { 200, on (45) } }));

        const auto out = play (harness, blocks);
        EXPECT_NEAR (frequency (out, rate, 0.1, 0.4), bentTarget, 0.3);
    }
}

#include "AudioMeasures.h"
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
double expectedHz (int voiceNote)
{
    return 440.0 * std::pow (2.0, (voiceNote - 105) / 12.0);
}
} // namespace

// Host notes are raised by 24 (capped at 127) and settle at the note's pitch
// once the pitch drop has run out.
TEST (Pitch, SettledNoteSoundsAtTheRaisedHostNote)
{
    struct Case
    {
        int hostNote;
        int voiceNote;
        bool speedOn;
        float speed;
        double expectedScale;
    };

    const Case cases[] = {
        { 36, 60, false, 0.3f, 1.0 },   // 32.70 Hz
        { 48, 72, false, 0.3f, 1.0 },   // 65.41 Hz
        { 69, 93, false, 0.3f, 1.0 },   // 220 Hz
        { 103, 127, false, 0.3f, 1.0 }, // 1568 Hz, the cap
        { 120, 127, false, 0.3f, 1.0 },
        { 69, 93, true, 0.5f, 0.5 }, // speed scales the pitch
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("host note " + std::to_string (c.hostNote) + (c.speedOn ? " with speed" : ""));
        ProcessorHarness harness;
        harness.set ("fade", 0.0f);
        harness.set ("rel", 5.0f);
        harness.set ("spdOn", c.speedOn ? 1.0f : 0.0f);
        harness.set ("speed", c.speed);

        const auto out = harness.render (36000, { { 0, true, c.hostNote } });
        const auto measured = AudioMeasures::frequency (out, 48000.0, 0.35, 0.75);

        EXPECT_NEAR (measured / (expectedHz (c.voiceNote) * c.expectedScale), 1.0, 0.002) << measured << " Hz";
        EXPECT_EQ (harness.processor.lastNoteNumber, c.voiceNote);
    }
}

// Without a note since preparing, a restart plays the last requested note;
// below note 36 it falls to the bottom of the table.
TEST (Pitch, RestartVoicePlaysLastNoteNumber)
{
    struct Case
    {
        int lastNote;
        double expected;
    };

    const Case cases[] = { { 72, expectedHz (72) }, { 96, expectedHz (96) } };

    for (const auto& c : cases)
    {
        ProcessorHarness harness;
        harness.set ("fade", 0.0f);
        harness.set ("rel", 5.0f);
        harness.processor.lastNoteNumber = c.lastNote;
        harness.processor.restartVoice();

        const auto out = harness.render (36000);
        EXPECT_NEAR (AudioMeasures::frequency (out, 48000.0, 0.35, 0.75) / c.expected, 1.0, 0.002) << c.lastNote;
    }

    BrumoraAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.lastNoteNumber = 10;
    processor.restartVoice();
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_GT (buffer.getMagnitude (0, 512), 0.0f);
}

// At a note's first sample the kick and the ramp leave 1.2 times the note,
// raised by the pitch amount; at the end of the linear drop the note itself.
TEST (Pitch, PhaseIncrementAtOnsetAndAfterTheDrop)
{
    for (const auto pitchAmount : { 0.0f, 0.35f, 1.0f })
    {
        SCOPED_TRACE (pitchAmount);
        BrumoraAudioProcessor processor;
        const auto& parameters = processor.getVoiceParameters();
        *processor.punchParam = 0.0f;
        *processor.pitchAmountParam = pitchAmount;

        VoiceEngine engine (parameters);
        engine.prepare (48000.0);
        engine.restart (60);
        std::atomic<int> lastNote { 0 };
        juce::MidiBuffer none;
        juce::AudioBuffer<float> oneSample (1, 1);
        engine.render (oneSample, none, lastNote);

        const auto f = VoiceEngine::noteFrequency (60);
        const auto twoPiOverRate = juce::MathConstants<float>::twoPi / 48000.0f;
        EXPECT_NEAR (engine.getPhase() / twoPiOverRate, 1.2f * f * (1.0f + pitchAmount), 1.0e-3f);
    }
}

// Transpose and Fine Tune move every note the voice plays by their sum: host
// notes, keys clicked in the window, the test note, and bends on top.
TEST (Pitch, TuningMovesEveryNote)
{
    enum class Source
    {
        host,
        onScreenKey,
        testNote
    };

    struct Case
    {
        Source source;
        int note; // as the source sends it
        float transpose, fine;
        int wheel;        // -8192 … 8191, two semitones each way
        double semitones; // from the voice note of the source
    };

    const Case cases[] = {
        { Source::host, 36, 0.0f, 0.0f, 0, 0.0 },
        { Source::host, 36, 5.0f, 0.0f, 0, 5.0 },
        { Source::host, 41, -12.0f, 0.0f, 0, -12.0 },
        { Source::host, 36, 0.0f, -50.0f, 0, -0.5 },
        { Source::host, 43, 2.0f, 23.0f, 0, 2.23 },
        { Source::host, 36, 24.0f, 100.0f, 8191, 27.0 },
        { Source::host, 48, -24.0f, -100.0f, -8192, -27.0 },
        { Source::onScreenKey, 36, 7.0f, 10.0f, 0, 7.1 },
        { Source::testNote, 67, -3.0f, 0.0f, 0, -3.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("note " + std::to_string (c.note) + ", " + std::to_string (c.transpose) + " st " + std::to_string (c.fine) + " ct");
        ProcessorHarness harness;
        harness.set ("pamt", 0.0f);
        harness.set ("tune", c.transpose);
        harness.set ("fine", c.fine);

        juce::AudioBuffer<float> first (2, 512);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::pitchWheel (1, c.wheel + 8192), 0);
        auto voiceNote = c.note;

        if (c.source == Source::host)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, c.note, static_cast<juce::uint8> (100)), 0);
            voiceNote = c.note + 24;
        }
        else if (c.source == Source::onScreenKey)
        {
            harness.processor.pressOnScreenKey (c.note, 0.8f);
            voiceNote = c.note + 24;
        }
        else
        {
            harness.processor.lastNoteNumber = c.note;
            harness.processor.testNoteRequested = true;
        }

        harness.processor.processBlock (first, midi);
        const auto out = harness.render (24000);

        EXPECT_NEAR (AudioMeasures::pitch (out, 48000.0, 0.1, 0.45) / (expectedHz (voiceNote) * std::pow (2.0, c.semitones / 12.0)), 1.0, 0.002);
    }
}

// What a newcomer plays first: the test button before any key sounds the
// keyboard's C1 (host note 36, 32.7 Hz), and every octave of the on-screen
// keyboard sounds as the same key sent by a host.
TEST (Pitch, TestButtonAndOnScreenKeysSoundAsHostKeys)
{
    struct Case
    {
        const char* name;
        int key; // host note number; -1 for the test button before any key
        double expectedHz;
    };

    const Case cases[] = {
        { "test before any key", -1, 32.703 },
        { "on-screen C1", 36, 32.703 },
        { "on-screen A1", 45, 55.0 },
        { "on-screen C2", 48, 65.406 },
        { "on-screen C3", 60, 130.81 },
        { "on-screen C4", 72, 261.63 },
        { "on-screen C6", 96, 1046.5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto played = [&] (bool fromHost)
        {
            ProcessorHarness harness;
            harness.set ("pamt", 0.0f);
            juce::AudioBuffer<float> first (2, 512);
            juce::MidiBuffer midi;

            if (c.key < 0)
                harness.processor.testNoteRequested = true;
            else if (fromHost)
                midi.addEvent (juce::MidiMessage::noteOn (1, c.key, static_cast<juce::uint8> (100)), 0);
            else
                harness.processor.pressOnScreenKey (c.key, 0.8f);

            harness.processor.processBlock (first, midi);
            return AudioMeasures::pitch (harness.render (24000), 48000.0, 0.1, 0.45);
        };

        const auto heard = played (false);
        EXPECT_NEAR (heard / c.expectedHz, 1.0, 0.002) << heard << " Hz";

        if (c.key >= 0)
        {
            EXPECT_NEAR (heard / played (true), 1.0, 0.001);
        }
    }
}

// Turned while a note sounds, the tuning moves its pitch from the next block.
TEST (Pitch, TuningFollowsFromTheNextBlock)
{
    ProcessorHarness harness;
    harness.set ("pamt", 0.0f);
    auto out = harness.render (24000, { { 0, true, 36 } });
    harness.set ("tune", 7.0f);
    const auto after = harness.render (24000);
    out.insert (out.end(), after.begin(), after.end());

    EXPECT_NEAR (AudioMeasures::frequency (out, 48000.0, 0.2, 0.5), expectedHz (60), 0.05);
    EXPECT_NEAR (AudioMeasures::frequency (out, 48000.0, 0.52, 0.95), expectedHz (67), 0.05);
}

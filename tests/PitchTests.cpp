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

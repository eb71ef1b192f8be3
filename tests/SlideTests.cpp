#include "ProcessorHarness.h"
#include "presets/PresetParameters.h"
#include "reference/EngineDriver.h"
#include "reference/ReferenceVoiceEngine.h"

#include <gtest/gtest.h>

// 808 slides: legato notes glide instead of striking, the pitch wheel bends,
// and velocity can set the level. Pitch is read as a musician would check it,
// in cents against the note, from the voice's phase one sample at a time.
namespace
{
constexpr double rate = 48000.0;

double cents (double frequency, int note)
{
    return 1200.0 * std::log2 (frequency / static_cast<double> (VoiceEngine::noteFrequency (note)));
}

// A voice with the pitch drop off, played one sample at a time: every
// sample's pitch and output, with events given at their sample.
struct PitchProbe
{
    PitchProbe()
    {
        setPlainValue (processor, "pamt", 0.0f);
        setPlainValue (processor, "punch", 0.0f);
        setPlainValue (processor, "dark", 0.0f);
        setPlainValue (processor, "sub", 0.0f);
        engine.prepare (rate);
    }

    void play (int numSamples, const std::vector<std::pair<int, juce::MidiMessage>>& events)
    {
        juce::AudioBuffer<float> oneSample (1, 1);

        for (int i = 0; i < numSamples; ++i)
        {
            juce::MidiBuffer midi;

            for (const auto& [position, message] : events)
                if (position == i)
                    midi.addEvent (message, 0);

            const auto before = engine.getPhase();
            engine.render (oneSample, midi, lastNote);
            auto step = static_cast<double> (engine.getPhase()) - static_cast<double> (before);

            if (step < 0.0)
                step += juce::MathConstants<double>::twoPi;

            pitch.push_back (step / juce::MathConstants<double>::twoPi * rate);
            out.push_back (oneSample.getSample (0, 0));
        }
    }

    BrumoraAudioProcessor processor;
    VoiceEngine engine { processor.getVoiceParameters() };
    std::atomic<int> lastNote { 0 };
    std::vector<double> pitch;
    std::vector<float> out;
};

juce::MidiMessage on (int note, int velocity = 100)
{
    return juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (velocity));
}

juce::MidiMessage off (int note)
{
    return juce::MidiMessage::noteOff (1, note);
}

juce::MidiMessage wheel (int position)
{
    return juce::MidiMessage::pitchWheel (1, position + 8192);
}

bool hasSilentSample (const std::vector<float>& out, int from, int to)
{
    return std::any_of (out.begin() + from, out.begin() + to, [] (float s)
                        {
                            return s == 0.0f;
                        });
}

double rms (const std::vector<float>& out, int from, int to)
{
    double sum = 0.0;

    for (int i = from; i < to; ++i)
        sum += static_cast<double> (out[static_cast<size_t> (i)]) * out[static_cast<size_t> (i)];

    return std::sqrt (sum / (to - from));
}
} // namespace

// Key 60 held, key 67 pressed: no strike, the pitch moves at a constant rate
// in semitones over the slide time; letting 67 go slides back to 60; a note
// after every key is up strikes again.
TEST (Slides, LegatoGlidesThereAndBackAndLoneNotesStrike)
{
    PitchProbe probe;
    setPlainValue (probe.processor, "slide", 0.1f);
    constexpr int p = 24000, q = 48000, r = 72000;
    probe.play (r + 6000, { { 0, on (60) }, { p, on (67) }, { q, off (67) }, { q + 9000, off (60) }, { r, on (64) } });

    const auto at = [&] (int i)
    {
        return probe.pitch[static_cast<size_t> (i)];
    };

    EXPECT_NEAR (cents (at (p - 1), 60), 0.0, 1.0);
    EXPECT_NEAR (cents (at (p + 2400), 60), 350.0, 2.0) << "half the interval halfway";

    for (int i = p + 4800; i < q; i += 480)
        EXPECT_NEAR (cents (at (i), 67), 0.0, 1.0) << "sample " << i;

    EXPECT_FALSE (hasSilentSample (probe.out, p - 200, p + 400)) << "no fade at a legato note";
    EXPECT_GT (rms (probe.out, p, p + 2000), 0.8 * rms (probe.out, p - 2000, p));
    EXPECT_EQ (probe.lastNote.load(), 64);

    EXPECT_NEAR (cents (at (q + 2400), 60), 350.0, 2.0) << "sliding back";
    EXPECT_NEAR (cents (at (q + 4800), 60), 0.0, 1.0);

    const auto fade = probe.engine.getRetriggerLength();
    EXPECT_TRUE (hasSilentSample (probe.out, r, r + 2 * fade + 1)) << "a note after every key is up strikes";
    EXPECT_NEAR (cents (at (r + 4800), 64), 0.0, 1.0);
}

// "Slide" at 0 is today's instrument: every note-on strikes and note-offs
// change nothing, bit for bit; "vel" at 0 makes every velocity the same.
TEST (Slides, AtZeroEveryNoteStrikesAsBefore)
{
    const auto renderWith = [] (const std::vector<NoteEvent>& events)
    {
        ProcessorHarness harness;
        harness.processor.seedRandomGenerators (3);
        harness.set ("dark", 0.5f);
        return harness.render (48000, events);
    };

    const auto struck = renderWith ({ { 0, true, 36, 127 }, { 9000, true, 43, 127 }, { 20000, true, 41, 127 } });
    EXPECT_EQ (renderWith ({ { 0, true, 36, 20 }, { 9000, true, 43, 90 }, { 15000, false, 43 }, { 20000, true, 41, 5 }, { 30000, false, 36 } }), struck);
}

// Full up and full down bend by the range, centre restores the note; the
// bend lasts from note to note until the wheel moves again.
TEST (Slides, WheelBendsByTheRange)
{
    struct Case
    {
        float range;
        int position;
        double expectedCents;
    };

    const Case cases[] = { { 2.0f, 8191, 200.0 }, { 2.0f, -8192, -200.0 }, { 24.0f, 8191, 2400.0 }, { 24.0f, -8192, -2400.0 }, { 12.0f, 4096, 600.0 }, { 0.0f, 8191, 0.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.range) + " semitones, wheel at " + juce::String (c.position));
        PitchProbe probe;
        setPlainValue (probe.processor, "bend", c.range);
        probe.play (40000, { { 0, on (60) }, { 12000, wheel (c.position) }, { 24000, on (62) }, { 36000, wheel (0) } });

        EXPECT_NEAR (cents (probe.pitch[11999], 60), 0.0, 1.0);
        EXPECT_NEAR (cents (probe.pitch[12000], 60), c.expectedCents, 1.0);
        EXPECT_NEAR (cents (probe.pitch[35000], 62), c.expectedCents, 1.0) << "the next note keeps the bend";
        EXPECT_NEAR (cents (probe.pitch[36000], 62), 0.0, 1.0);
    }
}

// With "vel" at 1 a note at velocity 64 plays at 64/127 of the level of 127;
// the tone is the same.
TEST (Slides, VelocityScalesTheLevel)
{
    const auto renderAt = [] (int velocity, float amount)
    {
        ProcessorHarness harness;
        harness.set ("vel", amount);
        harness.processor.seedRandomGenerators (1);
        return harness.render (24000, { { 0, true, 36, velocity } });
    };

    const auto loud = renderAt (127, 1.0f);
    const auto soft = renderAt (64, 1.0f);

    for (size_t i = 200; i < loud.size(); i += 97)
        EXPECT_NEAR (soft[i], loud[i] * 64.0f / 127.0f, 1.0e-6f) << "sample " << i;

    EXPECT_EQ (renderAt (1, 0.0f), renderAt (127, 0.0f));
    EXPECT_EQ (renderAt (127, 1.0f), renderAt (127, 0.0f));
}

// The block engine plays slides, bends, velocities, panic and rests exactly
// as the plain per-sample voice, at any block size, with every noisy stage on
// and extreme settings never leaving the output's bounds.
TEST (Slides, BlockEngineMatchesThePerSampleVoice)
{
    juce::MidiBuffer midi;
    midi.addEvent (wheel (3000), 50); // before the first note
    midi.addEvent (on (36, 110), 100);
    midi.addEvent (on (43, 60), 9000);
    midi.addEvent (wheel (5000), 9500);
    midi.addEvent (on (46, 30), 15000);
    midi.addEvent (off (46), 21000);
    midi.addEvent (off (43), 26000);
    midi.addEvent (wheel (-8192), 27000);
    midi.addEvent (off (36), 30000);
    midi.addEvent (on (31, 127), 33000);
    midi.addEvent (on (50, 80), 33010);
    midi.addEvent (wheel (0), 40000);
    midi.addEvent (off (31), 40100);
    midi.addEvent (off (50), 40100);

    // A flam: a ghost note between two full strikes, all within one run.
    midi.addEvent (on (40, 127), 41230);
    midi.addEvent (off (40), 41260);
    midi.addEvent (on (40, 8), 41300);
    midi.addEvent (off (40), 41330);
    midi.addEvent (on (40, 127), 41380);

    // Panic: all notes off ends the slide's held key, all sound off fades out
    // a sounding note, which the next strike follows.
    midi.addEvent (on (45, 100), 43000);
    midi.addEvent (juce::MidiMessage::allNotesOff (1), 44000);
    midi.addEvent (on (47, 100), 44500);
    midi.addEvent (juce::MidiMessage::allSoundOff (1), 46000);
    midi.addEvent (on (36, 90), 46100);
    midi.addEvent (off (36), 47000);

    // Rest: all sound off again, the wheel while the voice is quiet, then a
    // second of silence puts it to rest; a release and the wheel while it
    // rests, a soft note that wakes it mid-block and a legato note over it.
    // Short settings let that note die away and rest again.
    midi.addEvent (juce::MidiMessage::allSoundOff (1), 52000);
    midi.addEvent (wheel (-3000), 75000);
    midi.addEvent (off (36), 100800);
    midi.addEvent (wheel (2000), 101000);
    midi.addEvent (on (38, 40), 101321);
    midi.addEvent (on (41, 127), 101400);
    midi.addEvent (off (41), 106000);
    midi.addEvent (off (38), 106000);

    struct Setting
    {
        const char* name;
        std::vector<std::pair<const char*, float>> values;
    };

    const Setting settings[] = {
        { "noisy", { { "slide", 0.12f }, { "vel", 0.7f }, { "bend", 7.0f }, { "dark", 0.4f }, { "crush", 0.3f }, { "grit", 0.5f } } },
        { "extreme", { { "slide", 1.0f }, { "vel", 1.0f }, { "bend", 24.0f }, { "gain", 4.0f }, { "boost", 4.0f }, { "sub", 4.0f }, { "pamt", 1.0f } } },
        { "tuned", { { "slide", 0.08f }, { "bend", 12.0f }, { "tune", -7.0f }, { "fine", 31.0f }, { "dark", 0.2f } } },
        { "short", { { "slide", 0.05f }, { "vel", 0.5f }, { "decay", 0.05f }, { "rel", 0.05f }, { "fade", 0.9f }, { "tune", 5.0f }, { "dark", 0.0f } } },
    };

    constexpr int numSamples = 320000;

    for (const auto& setting : settings)
    {
        SCOPED_TRACE (setting.name);
        EngineDriver<ReferenceVoiceEngine> plain (rate, 512);

        for (const auto& [id, value] : setting.values)
            plain.set (id, value);

        const auto expected = plain.renderMidi (numSamples, midi);
        EXPECT_TRUE (std::all_of (expected.begin(), expected.end(), [] (float s)
                                  {
                                      return std::isfinite (s) && std::abs (s) <= 0.97f;
                                  }));

        // A second below 2^-25 between two samples: the voice rests there.
        const auto restsBetween = [&expected] (int from, int to)
        {
            int quiet = 0;

            for (int i = from; i < to; ++i)
                if ((quiet = std::abs (expected[static_cast<size_t> (i)]) < 0x1p-25f ? quiet + 1 : 0) == 48000)
                    return true;

            return false;
        };

        EXPECT_TRUE (restsBetween (52000, 101321));
        EXPECT_EQ (restsBetween (101321, numSamples), std::string (setting.name) == "short");

        for (const auto blockSize : { 1, 64, 512, 4096 })
        {
            SCOPED_TRACE (blockSize);
            EngineDriver<VoiceEngine> block (rate, blockSize);

            for (const auto& [id, value] : setting.values)
                block.set (id, value);

            const auto actual = block.renderMidi (numSamples, midi);
            EXPECT_EQ (std::mismatch (actual.begin(), actual.end(), expected.begin()).first - actual.begin(), numSamples) << "first differing sample";
        }
    }
}

// Old projects and presets know nothing of the playing settings (slide, bend,
// velocity and the tuning): they load the defaults, and factory and user
// presets leave them where the user set them.
TEST (Slides, StateKeepsThePlayingSettingsAndPresetsLeaveThem)
{
    ProcessorHarness harness;
    harness.set ("slide", 0.25f);
    harness.set ("bend", 12.0f);
    harness.set ("vel", 0.6f);
    harness.set ("tune", -5.0f);
    harness.set ("fine", 17.0f);

    juce::MemoryBlock state;
    harness.processor.getStateInformation (state);

    ProcessorHarness restored;
    restored.processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_FLOAT_EQ (restored.processor.slideParam->get(), 0.25f);
    EXPECT_FLOAT_EQ (restored.processor.bendRangeParam->get(), 12.0f);
    EXPECT_FLOAT_EQ (restored.processor.velocityParam->get(), 0.6f);
    EXPECT_FLOAT_EQ (restored.processor.transposeParam->get(), -5.0f);
    EXPECT_FLOAT_EQ (restored.processor.fineTuneParam->get(), 17.0f);

    juce::MemoryBlock old;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (R"(<BrumoraState sub="2" gain="1"/>)"), old);
    restored.processor.setStateInformation (old.getData(), static_cast<int> (old.getSize()));
    EXPECT_FLOAT_EQ (restored.processor.slideParam->get(), 0.0f);
    EXPECT_FLOAT_EQ (restored.processor.bendRangeParam->get(), 2.0f);
    EXPECT_FLOAT_EQ (restored.processor.velocityParam->get(), 0.0f);
    EXPECT_FLOAT_EQ (restored.processor.transposeParam->get(), 0.0f);
    EXPECT_FLOAT_EQ (restored.processor.fineTuneParam->get(), 0.0f);

    PresetParameters::applyFactoryPreset (harness.processor, 4);
    PresetParameters::applyUserPreset (harness.processor, *PresetParameters::createUserPreset (restored.processor));
    EXPECT_FLOAT_EQ (harness.processor.slideParam->get(), 0.25f);
    EXPECT_FLOAT_EQ (harness.processor.bendRangeParam->get(), 12.0f);
    EXPECT_FLOAT_EQ (harness.processor.velocityParam->get(), 0.6f);
    EXPECT_FLOAT_EQ (harness.processor.transposeParam->get(), -5.0f);
    EXPECT_FLOAT_EQ (harness.processor.fineTuneParam->get(), 17.0f);
}

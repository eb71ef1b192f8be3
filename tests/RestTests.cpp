#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <functional>

// An instance that has gone quiet rests: once its output has stayed below
// 2^-25 for a second since the last struck note it is silent and frozen, and
// every way a sound starts wakes it at once. Everything here is read from what
// the host hears, on the real processor at 48 kHz in blocks of 512.
namespace
{
constexpr int rate = 48000;
constexpr int blockSize = 512;
constexpr float restLevel = 0x1p-25f;

using Action = std::function<void (BrumoraAudioProcessor&)>;

// What a producer does over time: host MIDI at its own sample, and window
// actions (on-screen keys, the test note, a restart, a knob) before the
// block that holds their sample.
struct Timeline
{
    std::vector<std::pair<int, juce::MidiMessage>> midi;
    std::vector<std::pair<int, Action>> actions;
    std::vector<std::pair<const char*, float>> settings;

    Timeline with (int position, const juce::MidiMessage& message) const
    {
        auto copy = *this;
        copy.midi.emplace_back (position, message);
        return copy;
    }

    Timeline with (int position, Action action) const
    {
        auto copy = *this;
        copy.actions.emplace_back (position, std::move (action));
        return copy;
    }
};

juce::MidiMessage noteOn (int note, int velocity = 100)
{
    return juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (velocity));
}

std::vector<float> play (const Timeline& timeline, int numSamples)
{
    ProcessorHarness harness (rate, blockSize);
    harness.processor.seedRandomGenerators (5);

    for (const auto& [id, value] : timeline.settings)
        harness.set (id, value);

    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int done = 0; done < numSamples; done += blockSize)
    {
        for (const auto& [position, action] : timeline.actions)
            if (position >= done && position < done + blockSize)
                action (harness.processor);

        midi.clear();

        for (const auto& [position, message] : timeline.midi)
            if (position >= done && position < done + blockSize)
                midi.addEvent (message, position - done);

        harness.processor.processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }

    out.resize (static_cast<size_t> (numSamples));
    return out;
}

// The sample from which the voice rests by the rule, counting from a note
// struck at `from`; -1 when it never does within the render.
int restSampleByRule (const std::vector<float>& out, int from)
{
    int quiet = 0;

    for (int i = from; i < static_cast<int> (out.size()); ++i)
    {
        quiet = std::abs (out[static_cast<size_t> (i)]) < restLevel ? quiet + 1 : 0;

        if (quiet == rate)
            return i + 1;
    }

    return -1;
}

bool silentFrom (const std::vector<float>& out, int from, int to)
{
    return std::all_of (out.begin() + from, out.begin() + to, [] (float s)
                        {
                            return s == 0.0f;
                        });
}

float peakOf (const std::vector<float>& out, int from, int to)
{
    float peak = 0.0f;

    for (int i = from; i < to; ++i)
        peak = juce::jmax (peak, std::abs (out[static_cast<size_t> (i)]));

    return peak;
}

// A probe note at `at`, 12,000 samples of it.
std::vector<float> probeAt (const Timeline& timeline, int at)
{
    const auto out = play (timeline.with (at, noteOn (45)), at + 12000);
    return { out.begin() + at, out.end() };
}

// Whether the voice stands still from `at` on: a note struck there sounds
// exactly as one struck 777 samples later, noise included.
bool frozenAt (const Timeline& timeline, int at)
{
    return probeAt (timeline, at) == probeAt (timeline, at + 777);
}

int blockStart (int position)
{
    return position / blockSize * blockSize;
}

// A short note (host note 36, released at once) that dies away in about 2 s.
Timeline shortNote()
{
    Timeline timeline;
    timeline.settings = { { "decay", 0.1f }, { "rel", 0.1f } };
    timeline.midi = { { 0, noteOn (36) }, { 4410, juce::MidiMessage::noteOff (1, 36) } };
    return timeline;
}
} // namespace

// The voice rests a second after the heard output falls below 2^-25 and not
// a sample later: from there it is silent and frozen, and however long it
// rests the next note sounds the same.
TEST (Rest, RestsASecondAfterTheOutputFallsSilent)
{
    const auto timeline = shortNote();
    const auto out = play (timeline, 5 * rate);
    const auto rest = restSampleByRule (out, 0);
    ASSERT_GT (rest, 0);
    std::cout << "  a short note rests " << rest / static_cast<double> (rate) << " s after it is struck\n";

    EXPECT_NE (out[static_cast<size_t> (rest - 1)], 0.0f) << "the tail is still below the level, not zero";
    EXPECT_TRUE (silentFrom (out, rest, static_cast<int> (out.size())));
    EXPECT_TRUE (frozenAt (timeline, rest));
    EXPECT_FALSE (frozenAt (timeline, rest - 800)) << "still running just before";
}

// Every way a sound starts wakes a resting voice at once and, on a voice
// that has gone quiet but not yet rested, starts the second again.
// Releases, the wheel, controllers and knobs neither wake it nor delay its
// rest; the wheel and the knobs still shape the next note.
TEST (Rest, StartsWakeTheVoiceAndNothingElseDoes)
{
    const Action pressKey = [] (BrumoraAudioProcessor& p)
    {
        p.pressOnScreenKey (60, 0.8f);
    };

    struct Case
    {
        const char* name;
        bool starts;
        Timeline base;
        std::function<Timeline (const Timeline&, int)> act;
        bool changesNextNote = false;
    };

    const auto note36 = shortNote();
    auto held = note36.with (0, noteOn (38));
    held.settings.emplace_back ("slide", 0.1f);
    const auto keyDown = note36.with (0, pressKey);

    const Case cases[] = {
        { "host note", true, note36, [] (const Timeline& t, int at)
          {
              return t.with (at + 100, noteOn (43));
          } },
        { "host note over a held key", true, held, [] (const Timeline& t, int at)
          {
              return t.with (at + 100, noteOn (43));
          } },
        { "on-screen key", true, note36, [pressKey] (const Timeline& t, int at)
          {
              return t.with (at, pressKey);
          } },
        { "test note (a preset hovered)", true, note36, [] (const Timeline& t, int at)
          {
              return t.with (at, [] (BrumoraAudioProcessor& p)
                             {
                                 p.lastNoteNumber = 60;
                                 p.testNoteRequested = true;
                             });
          } },
        { "restart (test loop, preset chosen)", true, note36, [] (const Timeline& t, int at)
          {
              return t.with (at, [] (BrumoraAudioProcessor& p)
                             {
                                 p.restartVoice();
                             });
          } },
        { "host release of a held key", false, held, [] (const Timeline& t, int at)
          {
              return t.with (at + 100, juce::MidiMessage::noteOff (1, 38));
          } },
        { "on-screen key release", false, keyDown, [] (const Timeline& t, int at)
          {
              return t.with (at, [] (BrumoraAudioProcessor& p)
                             {
                                 p.releaseOnScreenKey (60);
                             });
          } },
        { "pitch wheel", false, note36, [] (const Timeline& t, int at)
          {
              return t.with (at + 100, juce::MidiMessage::pitchWheel (1, 16383));
          },
          true },
        { "mod wheel and sustain pedal", false, note36, [] (const Timeline& t, int at)
          {
              return t.with (at + 100, juce::MidiMessage::controllerEvent (1, 1, 100)).with (at + 200, juce::MidiMessage::controllerEvent (1, 64, 127));
          } },
        { "all notes off", false, held, [] (const Timeline& t, int at)
          {
              return t.with (at + 100, juce::MidiMessage::allNotesOff (1));
          } },
        { "Transpose moved", false, note36, [] (const Timeline& t, int at)
          {
              return t.with (at, [] (BrumoraAudioProcessor& p)
                             {
                                 auto* transpose = p.findParameter ("tune");
                                 transpose->setValueNotifyingHost (transpose->convertTo0to1 (7.0f));
                             });
          },
          true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto untouched = play (c.base, 5 * rate);
        const auto rest = restSampleByRule (untouched, 0);
        ASSERT_GT (rest, 0);

        const auto whileQuiet = blockStart (rest - rate / 2);
        const auto atRest = blockStart (rest + rate / 10);
        const auto end = atRest + 2 * rate;

        {
            SCOPED_TRACE ("half a second before the rest");
            const auto timeline = c.act (c.base, whileQuiet);
            const auto out = play (timeline, end);

            if (c.starts)
            {
                EXPECT_GT (peakOf (out, whileQuiet, whileQuiet + rate / 10), 0.1f);
                EXPECT_FALSE (frozenAt (timeline, rest + rate / 10)) << "the second starts again";
            }
            else
            {
                EXPECT_EQ (restSampleByRule (out, 0), rest);
                EXPECT_TRUE (silentFrom (out, rest, end));
                EXPECT_TRUE (frozenAt (timeline, rest));
            }
        }

        {
            SCOPED_TRACE ("while resting");
            const auto timeline = c.act (c.base, atRest);
            const auto out = play (timeline, end);
            EXPECT_TRUE (silentFrom (out, rest, atRest));

            if (c.starts)
            {
                EXPECT_GT (peakOf (out, atRest, atRest + rate / 10), 0.1f) << "wakes at once";
            }
            else
            {
                EXPECT_TRUE (silentFrom (out, atRest, end));
                EXPECT_TRUE (frozenAt (timeline, atRest + rate / 2));
                EXPECT_EQ (probeAt (timeline, atRest + rate / 2) != probeAt (c.base, atRest + rate / 2), c.changesNextNote)
                    << "the next note keeps the wheel and the knobs";
            }
        }
    }
}

// All sound off fades the voice out in 5 ms; it rests a second after the
// fade has gone below the level, like a note that has died away, and a host
// note or a restart (the test loop) afterwards is heard at once.
TEST (Rest, AllSoundOffRestsASecondAfterTheFade)
{
    Timeline timeline;
    timeline.midi = { { 0, noteOn (36) }, { 24000, juce::MidiMessage::allSoundOff (1) } };
    const auto out = play (timeline, 24000 + 2 * rate);
    const auto rest = restSampleByRule (out, 0);

    EXPECT_GT (rest, 24000 + rate);
    EXPECT_LE (rest, 24000 + 240 + rate);
    EXPECT_TRUE (silentFrom (out, 24000 + 240, static_cast<int> (out.size())));
    EXPECT_TRUE (frozenAt (timeline, rest));
    EXPECT_FALSE (frozenAt (timeline, rest - 800));

    const auto wake = blockStart (rest + rate / 10);
    const auto restarted = play (timeline.with (wake, [] (BrumoraAudioProcessor& p)
                                                {
                                                    p.restartVoice();
                                                }),
                                 wake + rate / 10);
    const auto struck = play (timeline.with (wake, noteOn (43)), wake + rate / 10);
    EXPECT_GT (peakOf (restarted, wake, wake + rate / 10), 0.1f) << "restart";
    EXPECT_GT (peakOf (struck, wake, wake + rate / 10), 0.1f) << "host note";
}

// The count reads the output the host hears: a soft note with "vel" up, or a
// note transposed, dies away at its own pace and rests by its own output.
TEST (Rest, CountsTheLevelTheHostHears)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, float>> settings;
        int velocity;
    };

    const Case cases[] = {
        { "soft with velocity on", { { "vel", 1.0f } }, 8 },
        { "full with velocity on", { { "vel", 1.0f } }, 127 },
        { "two octaves up", { { "tune", 24.0f } }, 100 },
        { "two octaves down, fine tuned", { { "tune", -24.0f }, { "fine", 37.0f } }, 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto timeline = shortNote();
        timeline.midi.front().second = noteOn (36, c.velocity);
        timeline.settings.insert (timeline.settings.end(), c.settings.begin(), c.settings.end());

        const auto out = play (timeline, 6 * rate);
        const auto rest = restSampleByRule (out, 0);
        ASSERT_GT (rest, 0);
        EXPECT_TRUE (silentFrom (out, rest, static_cast<int> (out.size())));
        EXPECT_TRUE (frozenAt (timeline, rest));
        EXPECT_FALSE (frozenAt (timeline, rest - 800));
    }
}

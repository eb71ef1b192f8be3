/*
 * Checks the processor as a host meets it: the parameter list against a table in host order, the
 * name, programs and buses it reports, silence before preparing and before the first note, and
 * which inputs leave the sound unchanged. Renders come from ProcessorHarness, each on a fresh
 * processor. Renders compared sample for sample seed the processor's random generators with the
 * same number first.
 */
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
struct ExpectedParameter
{
    const char* id;
    const char* name;
    float minimum, maximum, defaultValue;
};

// Rows must stay in getParameters() order because the test compares row i with parameter i;
// minimum and maximum are plain range ends, and defaultValue is in plain units.
const ExpectedParameter parameterTable[] = {
    { "sub", "Sub Level", 0.0f, 4.0f, 1.0f },
    { "boost", "Boost", 0.0f, 4.0f, 0.2f },
    { "gain", "Gain", 0.1f, 4.0f, 0.5f },
    { "speed", "Speed", 0.1f, 2.0f, 0.3f },
    { "spdOn", "Speed Active", 0.0f, 1.0f, 0.0f },
    { "pamt", "Pitch Amount", 0.0f, 1.0f, 0.35f },
    { "pspd", "Pitch Speed", 0.0f, 2.0f, 0.2f },
    { "pcurv", "Pitch Curve", 0.0f, 1.0f, 0.0f },
    { "stype", "Saturation", 0.0f, 2.0f, 0.0f },
    { "attack", "Attack", 0.01f, 0.5f, 0.01f },
    { "decay", "Decay", 0.0f, 4.0f, 0.25f },
    { "sust", "Sustain", 0.0f, 4.0f, 1.0f },
    { "rel", "Release", 0.0f, 5.0f, 0.3f },
    { "fade", "Fade Out", 0.0f, 1.0f, 0.5f },
    { "punch", "Punch", 0.0f, 1.0f, 0.1f },
    { "dark", "Dark", 0.0f, 1.0f, 0.1f },
    { "harm", "Harmonics", 0.0f, 1.0f, 0.0f },
    { "glide", "Glide", 0.0f, 1.0f, 0.05f },
    { "crush", "Crush", 0.0f, 1.0f, 0.0f },
    { "grit", "Grit", 0.0f, 1.0f, 0.0f },
    { "slide", "Slide", 0.0f, 1.0f, 0.0f },
    { "bend", "Bend Range", 0.0f, 24.0f, 2.0f },
    { "vel", "Velocity", 0.0f, 1.0f, 0.0f },
    { "tune", "Transpose", -24.0f, 24.0f, 0.0f },
    { "fine", "Fine Tune", -100.0f, 100.0f, 0.0f },
};

// Exact comparison with zero; an empty vector also counts as all zero, because all_of is true on
// an empty range.
bool allZero (const std::vector<float>& samples)
{
    return std::all_of (samples.begin(), samples.end(), [] (float s)
                        {
                            return s == 0.0f;
                        });
}
} // namespace

TEST (Processor, ParametersMatchTheTableInHostOrder)
{
    BrumoraAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Counts are asserted first so the index loop cannot read past the end of the table.
    ASSERT_EQ (parameters.size(), static_cast<int> (std::size (parameterTable)));

    // The only float parameters whose range steps by 1; every other float steps by 0.01.
    const juce::StringArray wholeSteps { "bend", "tune", "fine" };

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& expected = parameterTable[i];
        SCOPED_TRACE (expected.id);
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterID(), expected.id);
        EXPECT_EQ (parameter->getName (64), expected.name);
        EXPECT_EQ (parameter->getVersionHint(), 0);
        EXPECT_FLOAT_EQ (parameter->getNormalisableRange().start, expected.minimum);
        EXPECT_FLOAT_EQ (parameter->getNormalisableRange().end, expected.maximum);
        // getDefaultValue is normalised, so it is converted back before comparing; for gain (0.1
        // to 4, default 0.5) the normalised default is (0.5 - 0.1) / 3.9, about 0.103.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), expected.defaultValue);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_TRUE (parameter->getLabel().isEmpty());

        // Only float parameters have their step and skew checked; choice and boolean parameters
        // skip this block.
        if (dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr)
        {
            EXPECT_FLOAT_EQ (parameter->getNormalisableRange().interval, wholeSteps.contains (expected.id) ? 1.0f : 0.01f);
            EXPECT_FLOAT_EQ (parameter->getNormalisableRange().skew, 1.0f);
        }
    }

    // Index order matters: stype 0, 1 and 2 select SoftClip, HardClip and Waveshape in that order.
    EXPECT_EQ (processor.pitchCurveParam->choices, juce::StringArray ({ "Linear", "Exponential" }));
    EXPECT_EQ (processor.saturationTypeParam->choices, juce::StringArray ({ "SoftClip", "HardClip", "Waveshape" }));
}

TEST (Processor, IdentifiesItselfToTheHost)
{
    BrumoraPlugin processor;

    EXPECT_EQ (processor.getName(), "Brumora");
    EXPECT_GT (processor.getNumPrograms(), 1) << "the factory presets, as the host's programs";
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Brumora 808");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    // A positive tail tells the host to keep calling processBlock after input stops, so a ringing
    // note is not cut.
    EXPECT_GT (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Out");
}

TEST (Processor, SilentBeforePrepareAndBeforeTheFirstNote)
{
    BrumoraAudioProcessor unprepared;
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 36, static_cast<juce::uint8> (100)), 0);

    // Filling with 0.5 first shows that the unprepared processor writes zeros, rather than just
    // leaving the buffer as it was.
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.5f, 256);

    unprepared.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);

    // A note played before preparing leaves no trace once the host prepares.
    ProcessorHarness harness;
    // Both at their maximum of 4, so any sound left over is as loud as these controls can make it.
    harness.set ("boost", 4.0f);
    harness.set ("gain", 4.0f);
    // 4800 samples are 0.1 s at the harness's 48 kHz; no note has been played yet.
    EXPECT_TRUE (allZero (harness.render (4800)));
    EXPECT_FALSE (allZero (harness.render (4800, { { 0, true, 36 } })));

    // A second prepare while note 36 still rings must drop the voice, so the next render is
    // silent.
    harness.processor.prepareToPlay (48000.0, 512);
    EXPECT_TRUE (allZero (harness.render (4800)));
}

// Note-offs and velocities leave the sound alone, and so does the saturation choice.
TEST (Processor, NoteOffVelocityAndSaturationTypeChangeNothing)
{
    // Each render gets a fresh harness seeded with 7, so two results differ only through the three
    // arguments.
    const auto renderWith = [] (int velocity, bool withNoteOff, int saturationType)
    {
        ProcessorHarness harness;
        harness.processor.seedRandomGenerators (7);
        harness.set ("stype", static_cast<float> (saturationType));
        std::vector<NoteEvent> events { { 0, true, 36, velocity } };

        if (withNoteOff)
            events.push_back ({ 3000, false, 36, 64 });

        return harness.render (12000, events);
    };

    // Reference: full velocity, no note-off, saturation choice 0 (SoftClip).
    const auto reference = renderWith (127, false, 0);
    EXPECT_EQ (renderWith (1, false, 0), reference);
    EXPECT_EQ (renderWith (100, true, 0), reference);
    EXPECT_EQ (renderWith (127, false, 1), reference);
    EXPECT_EQ (renderWith (127, false, 2), reference);

    // A note-on with velocity 0 is a note-off: it neither starts nor stops the voice.
    ProcessorHarness harness;
    harness.processor.seedRandomGenerators (7);
    // The second event is a note-on with velocity 0 at sample 2000; matching the reference also
    // shows that it does not restart the voice.
    EXPECT_EQ (harness.render (12000, { { 0, true, 36, 127 }, { 2000, true, 36, 0 } }), reference);
}

// The window asks for a test note; an offline render keeps the request for
// the next realtime block.
TEST (Processor, TestNoteWaitsForRealtimeRendering)
{
    ProcessorHarness harness;
    // Sets the public request fields directly, as the window does; 72 is the note the test note
    // must use.
    harness.processor.lastNoteNumber = 72;
    harness.processor.testNoteRequested = true;

    harness.processor.setNonRealtime (true);
    // Offline: the 1024 samples stay silent and the request flag stays set.
    EXPECT_TRUE (allZero (harness.render (1024)));
    EXPECT_TRUE (harness.processor.testNoteRequested);

    harness.processor.setNonRealtime (false);
    // Back in realtime the next render plays, clears the flag and leaves lastNoteNumber at 72.
    EXPECT_FALSE (allZero (harness.render (1024)));
    EXPECT_FALSE (harness.processor.testNoteRequested);
    EXPECT_EQ (harness.processor.lastNoteNumber, 72);
}

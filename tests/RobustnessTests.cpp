#include "ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
void setRandomParameters (ProcessorHarness& harness, juce::Random& random)
{
    for (auto* p : harness.processor.getParameters())
        p->setValueNotifyingHost (random.nextFloat());
}

bool allFiniteWithinCeiling (const std::vector<float>& samples)
{
    return std::all_of (samples.begin(), samples.end(), [] (float s)
                        {
                            return std::isfinite (s) && std::abs (s) <= 0.97f;
                        });
}
} // namespace

// Random settings at every sample rate a host may choose, with block sizes
// from one sample to far more than prepared: the output stays finite.
TEST (Robustness, RandomSettingsStayFiniteAtAnyRateAndBlockSize)
{
    const double sampleRates[] = { 8000.0, 11025.0, 16000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 };
    const int blockSizes[] = { 1, 333, 4096 };
    juce::Random random (1234);

    for (const auto sampleRate : sampleRates)
    {
        for (const auto blockSize : blockSizes)
        {
            for (int set = 0; set < 3; ++set)
            {
                SCOPED_TRACE (juce::String (sampleRate) + " Hz, block " + juce::String (blockSize) + ", set " + juce::String (set));

                ProcessorHarness harness (sampleRate, blockSize);
                harness.processor.prepareToPlay (sampleRate, 512); // the host may exceed what it announced
                setRandomParameters (harness, random);

                const auto length = static_cast<int> (sampleRate * 0.2);
                const auto out = harness.render (length, { { 0, true, random.nextInt (128) }, { length / 2, true, random.nextInt (128) } });
                ASSERT_TRUE (allFiniteWithinCeiling (out));
            }
        }
    }
}

// Empty blocks are legal and change nothing that follows.
TEST (Robustness, EmptyBlocksAreHarmless)
{
    ProcessorHarness withEmpty;
    ProcessorHarness without;
    withEmpty.processor.seedRandomGenerators (5);
    without.processor.seedRandomGenerators (5);

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    withEmpty.processor.processBlock (empty, midi);
    const auto a = withEmpty.render (2048, { { 0, true, 36 } });
    withEmpty.processor.processBlock (empty, midi);

    EXPECT_EQ (a, without.render (2048, { { 0, true, 36 } }));
}

// A host can send any normalised value, NaN included. The voice treats it as
// the bottom of the range and recovers as soon as the value is valid again.
TEST (Robustness, NaNParameterValuesNeverReachTheOutput)
{
    ProcessorHarness harness;
    harness.render (4800, { { 0, true, 36 } });

    for (auto* p : harness.processor.getParameters())
        p->setValue (std::numeric_limits<float>::quiet_NaN());

    EXPECT_TRUE (allFiniteWithinCeiling (harness.render (4800, { { 100, true, 40 } })));

    for (auto* p : harness.processor.getParameters())
        p->setValue (p->getDefaultValue());

    const auto recovered = harness.render (9600, { { 0, true, 36 } });
    EXPECT_TRUE (allFiniteWithinCeiling (recovered));
    EXPECT_GT (*std::max_element (recovered.begin(), recovered.end()), 0.1f);
}

// Sample rates a broken host might report fall back to a usable rate.
TEST (Robustness, UnusableSampleRatesFallBack)
{
    for (const auto rate : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        SCOPED_TRACE (rate);
        BrumoraAudioProcessor processor;
        processor.prepareToPlay (rate, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 36, static_cast<juce::uint8> (100)), 0);
        processor.processBlock (buffer, midi);

        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
    }
}

/*
 * Each render builds a new offline processor from a Sound and plays MIDI through it block by
 * block. createProcessor prepares it at the settings' rate and block size, seeds its random
 * generators, applies a factory or user preset, then the sound's plain values, then the settings'
 * parameterValues in parameterOrder, so later layers override earlier ones. renderNote and
 * renderSequence differ only in their events and in where the quiet stop may begin. render keeps
 * channel 0 in a mono buffer, stops on silence, at the limit or when keepGoing says no, and fades
 * the end.
 */
#include "Renderer.h"

#include "presets/PresetParameters.h"
#include "processor/PlainValue.h"

namespace
{
// -90 dBFS as linear gain, about 3.16e-5.
const float silenceThreshold = juce::Decibels::decibelsToGain (-90.0f);
// At 48 kHz, 2400 consecutive quiet samples.
constexpr double quietSecondsToStop = 0.05;
constexpr double fadeSeconds = 0.005;

void fadeOut (juce::AudioBuffer<float>& buffer, double sampleRate)
{
    // 5 ms is 240 samples at 48 kHz; jmin makes a shorter buffer fade over its whole length.
    const auto length = juce::jmin (buffer.getNumSamples(), static_cast<int> (fadeSeconds * sampleRate));
    buffer.applyGainRamp (buffer.getNumSamples() - length, length, 1.0f, 0.0f);
}
} // namespace

// options is held by reference, so the RenderSettings must outlive the Renderer.
Renderer::Renderer (const RenderSettings& settingsToUse, std::function<bool (double)> keepGoingToUse)
    : options (settingsToUse), keepGoing (std::move (keepGoingToUse))
{
}

std::unique_ptr<BrumoraAudioProcessor> Renderer::createProcessor (const Sound& sound) const
{
    auto processor = std::make_unique<BrumoraAudioProcessor>();
    processor->setNonRealtime (true);
    // No inputs and two outputs, though only channel 0 is kept.
    processor->setPlayConfigDetails (0, 2, options.sampleRate, options.blockSize);
    processor->prepareToPlay (options.sampleRate, options.blockSize);
    // The same seed on each fresh processor gives noise-based sounds the same audio on every
    // render.
    processor->seedRandomGenerators (options.seed);

    // A factory row takes precedence when a preset element is also given.
    if (sound.factoryRow >= 0)
        PresetParameters::applyFactoryPreset (*processor, sound.factoryRow);
    else if (sound.preset != nullptr)
        PresetParameters::applyUserPreset (*processor, *sound.preset);

    // Ids the processor lacks are skipped.
    for (const auto& [id, value] : sound.values)
        if (auto* parameter = processor->findParameter (id))
            PlainValue::set (*parameter, value);

    for (const auto& id : options.parameterOrder)
        for (auto* parameter : processor->getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->getParameterID() == id)
                ranged->setValueNotifyingHost (ranged->convertTo0to1 (options.parameterValues[id].getFloatValue()));

    return processor;
}

juce::AudioBuffer<float> Renderer::renderNote (const Sound& sound, int note) const
{
    auto processor = createProcessor (sound);
    juce::MidiBuffer events;
    // No note-off follows: the one-shot rings until it dies away or hits the limit.
    events.addEvent (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (oneShotVelocity)), 0);
    // lastEventSample 0 lets the quiet stop come at any point; at 20 s and 48 kHz the limit is
    // 960000 samples.
    return render (*processor, events, 0, static_cast<int> (options.lengthSeconds * options.sampleRate));
}

float Renderer::plainValueOf (const Sound& sound, const juce::String& id) const
{
    const auto processor = createProcessor (sound);
    const auto* parameter = processor->findParameter (id);
    return parameter != nullptr ? PlainValue::of (*parameter) : 0.0f;
}

juce::AudioBuffer<float> Renderer::renderSequence (const Sound& sound, const juce::MidiMessageSequence& sequence) const
{
    auto processor = createProcessor (sound);
    juce::MidiBuffer events;
    int lastEventSample = 0;

    for (const auto* holder : sequence)
    {
        // Seconds become sample positions, e.g. 1.5 s at 48 kHz is 72000.
        const auto position = juce::roundToInt (holder->message.getTimeStamp() * options.sampleRate);

        // Meta events are not sent to the processor and do not delay the quiet stop.
        if (! holder->message.isMetaEvent())
        {
            events.addEvent (holder->message, position);
            lastEventSample = juce::jmax (lastEventSample, position);
        }
    }

    // The tail gets up to the full limit after the last event, however long the sequence.
    return render (*processor, events, lastEventSample, lastEventSample + static_cast<int> (options.lengthSeconds * options.sampleRate));
}

// Plays the events block by block and keeps channel 0 until the sound has
// stayed quiet for 50 ms after the last event, or the limit is reached.
juce::AudioBuffer<float> Renderer::render (BrumoraAudioProcessor& processor, const juce::MidiBuffer& events,
                                           int lastEventSample, int maxSamples) const
{
    const auto quietToStop = static_cast<int> (quietSecondsToStop * options.sampleRate);
    // Allocated at the full limit and trimmed to what was written at the end.
    juce::AudioBuffer<float> result (1, maxSamples);
    juce::AudioBuffer<float> block (2, options.blockSize);
    juce::MidiBuffer blockEvents;
    int written = 0, quietRun = 0;

    while (written < maxSamples)
    {
        const auto n = juce::jmin (options.blockSize, maxSamples - written);
        block.setSize (2, n, false, false, true);
        blockEvents.clear();
        // Takes events in [written, written + n) and shifts them to block offsets: an event at
        // 1000 with 512-sample blocks lands at 488 in the second block.
        blockEvents.addEvents (events, written, n, -written);
        processor.processBlock (block, blockEvents);

        const auto* samples = block.getReadPointer (0);
        auto stopAt = -1;

        for (int i = 0; i < n; ++i)
        {
            // The run carries across blocks, so silence straddling a block boundary still counts.
            quietRun = std::abs (samples[i]) < silenceThreshold ? quietRun + 1 : 0;

            // Quiet before the last event never stops a sequence; stopAt keeps the sample that
            // completed the run.
            if (quietRun >= quietToStop && written + i >= lastEventSample)
            {
                stopAt = i + 1;
                break;
            }
        }

        const auto kept = stopAt >= 0 ? stopAt : n;
        result.copyFrom (0, written, block, 0, 0, kept);
        written += kept;

        // Progress is written over maxSamples; a false answer keeps what was rendered so far.
        if (stopAt >= 0 || (keepGoing && ! keepGoing (static_cast<double> (written) / maxSamples)))
            break;
    }

    // keepExisting true trims the buffer to the written length without losing samples.
    result.setSize (1, written, true);
    fadeOut (result, options.sampleRate);
    return result;
}

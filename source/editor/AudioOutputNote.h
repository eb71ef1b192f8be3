#pragma once

#include "platform/StandaloneOutput.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class BrumoraAudioProcessor;

// The Standalone window's note about its audio output: shown while no blocks
// arrive (no device open, a stopped JACK server, outputs wired to nothing)
// or while another driver plays than the one the producer chose, and hidden
// again as soon as sound can flow. In a plug-in it stays hidden and idle.
class AudioOutputNote : public juce::Component,
                        private juce::Timer
{
public:
    // Where the note reads from: the processor's block count and the
    // program's output. Tests hand in their own.
    struct Sources
    {
        std::function<juce::uint32()> blocksPlayed;
        std::function<StandaloneOutput::State()> output;
    };

    explicit AudioOutputNote (BrumoraAudioProcessor& processor);
    explicit AudioOutputNote (Sources sourcesToRead);
    ~AudioOutputNote() override;

    // Blocks count as arriving until this long has passed without one.
    static constexpr double silenceMilliseconds = 1000.0;

    // The note for a moment, empty when all is well.
    static juce::String noteFor (bool blocksArriving, const StandaloneOutput::State& output);

    // Reads the sources at this time (milliseconds, rising), then shows,
    // changes or hides the note. The timer calls it with the clock's time.
    void update (double nowMilliseconds);

    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void timerCallback() override;

    Sources sources;
    juce::uint32 lastBlockCount = 0;
    double lastBlockTime = -1.0;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioOutputNote)
};

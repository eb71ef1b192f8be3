#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A schematic of the amplitude envelope: a rise, a fall to the sustain level,
// a plateau of fixed length and a release, filled underneath in translucent
// blue and marked at its three corners.
class EnvelopeVisualizerComponent : public juce::Component
{
public:
    EnvelopeVisualizerComponent() = default;

    // Times in seconds, sustain as a level where 1 is the peak.
    void setADSR (float attack, float decay, float sustain, float release);

    // Corner positions in the component for its current size: attack end,
    // decay end, plateau end and the sustain height.
    struct Corners
    {
        float attackX, decayX, plateauX, sustainY;
    };
    Corners getCorners() const;

    void paint (juce::Graphics&) override;

private:
    float attackSeconds = 0.01f;
    float decaySeconds = 0.2f;
    float sustainLevel = 0.7f;
    float releaseSeconds = 0.3f;
    float holdSeconds = 0.5f;
    float totalSeconds = 1.01f; // attack, decay, hold and release

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeVisualizerComponent)
};

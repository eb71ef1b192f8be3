#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A parameter that moves in whole steps (semitones, cents), reported to hosts
// as stepped so that automation lanes draw steps instead of ramps the voice
// then snaps. The normalised mapping is that of the plain range, as before,
// so saved automation and projects keep their meaning. The LV2 wrapper would
// list a stepped parameter as an enumeration whose points carry normalised
// values against the port's plain range, so there it stays continuous.
class WholeStepParameter : public juce::AudioParameterFloat
{
public:
    WholeStepParameter (const juce::ParameterID& id, const juce::String& name, juce::NormalisableRange<float> range,
                        float defaultValue, bool reportSteps)
        : AudioParameterFloat (id, name, range, defaultValue), stepped (reportSteps)
    {
    }

    int getNumSteps() const override { return RangedAudioParameter::getNumSteps(); }
    bool isDiscrete() const override { return stepped; }

private:
    const bool stepped;
};

#include "SoundStepRecorder.h"

#include "processor/ParameterTable.h"

namespace
{
// Changes of one control closer together than this are one step: a wheel
// turned or an arrow key tapped a few times is one change to a producer.
constexpr juce::uint32 burstMilliseconds = 700;
} // namespace

SoundStepRecorder::SoundStepRecorder (BrumoraAudioProcessor& processorToUse)
    : processor (processorToUse)
{
    for (size_t i = 0; i < ParameterTable::entries.size(); ++i)
        if (ParameterTable::isSound (ParameterTable::entries[i]))
            processor.getParameters()[static_cast<int> (i)]->addListener (this);
}

// A window closed in the middle of a drag still ends its step.
SoundStepRecorder::~SoundStepRecorder()
{
    for (size_t i = 0; i < ParameterTable::entries.size(); ++i)
        if (ParameterTable::isSound (ParameterTable::entries[i]))
            processor.getParameters()[static_cast<int> (i)]->removeListener (this);

    for (; openGestures > 0; --openGestures)
        processor.endSoundStep();
}

void SoundStepRecorder::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;

    const auto now = juce::Time::getMillisecondCounter();

    if (gestureIsStarting)
    {
        ++openGestures;
        processor.beginSoundStep (parameterIndex, parameterIndex == lastParameter && now - lastGestureEnd < burstMilliseconds);
    }
    else if (openGestures > 0)
    {
        --openGestures;
        lastParameter = parameterIndex;
        lastGestureEnd = now;
        processor.endSoundStep();
    }
}

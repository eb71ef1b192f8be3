#include "SoundStepRecorder.h"

#include "processor/ParameterTable.h"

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

void SoundStepRecorder::parameterGestureChanged (int, bool gestureIsStarting)
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;

    if (gestureIsStarting)
    {
        ++openGestures;
        processor.beginSoundStep();
    }
    else if (openGestures > 0)
    {
        --openGestures;
        processor.endSoundStep();
    }
}

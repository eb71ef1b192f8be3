#include "BrumoraAudioProcessor.h"

#include "MidiEvents.h"
#include "ProjectState.h"

namespace
{
// Host notes sound two octaves higher than the on-screen keyboard's notes.
constexpr int hostNoteRaise = 24;

// Room for the raised copy of a busy host MIDI buffer, reserved off the audio thread.
constexpr size_t eventListBytes = 4096;

double usableSampleRate (double sampleRate)
{
    return std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : 44100.0;
}
} // namespace

BrumoraAudioProcessor::BrumoraAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Out", juce::AudioChannelSet::stereo(), true))
{
    addParameters();
    eventList.ensureSize (eventListBytes);
}

BrumoraAudioProcessor::~BrumoraAudioProcessor() = default;

void BrumoraAudioProcessor::addParameters()
{
    const auto addFloat = [this] (const char* id, const char* name, float minimum, float maximum, float defaultValue)
    {
        auto* parameter = new juce::AudioParameterFloat (id, name, minimum, maximum, defaultValue);
        addParameter (parameter);
        return parameter;
    };

    const auto addChoice = [this] (const char* id, const char* name, const juce::StringArray& choices)
    {
        auto* parameter = new juce::AudioParameterChoice (id, name, choices, 0);
        addParameter (parameter);
        return parameter;
    };

    subParam = addFloat ("sub", "Sub Level", 0.0f, 4.0f, 1.0f);
    boostParam = addFloat ("boost", "Boost", 0.0f, 4.0f, 0.2f);
    gainParam = addFloat ("gain", "Gain", 0.1f, 4.0f, 0.5f);
    speedParam = addFloat ("speed", "Speed", 0.1f, 2.0f, 0.3f);
    speedActiveParam = new juce::AudioParameterBool ("spdOn", "Speed Active", false);
    addParameter (speedActiveParam);
    pitchAmountParam = addFloat ("pamt", "Pitch Amount", 0.0f, 1.0f, 0.35f);
    pitchSpeedParam = addFloat ("pspd", "Pitch Speed", 0.0f, 2.0f, 0.2f);
    pitchCurveParam = addChoice ("pcurv", "Pitch Curve", { "Linear", "Exponential" });
    saturationTypeParam = addChoice ("stype", "Saturation", { "SoftClip", "HardClip", "Waveshape" });
    attackParam = addFloat ("attack", "Attack", 0.01f, 0.5f, 0.01f);
    decayParam = addFloat ("decay", "Decay", 0.0f, 4.0f, 0.25f);
    sustainParam = addFloat ("sust", "Sustain", 0.0f, 4.0f, 1.0f);
    releaseParam = addFloat ("rel", "Release", 0.0f, 5.0f, 0.3f);
    fadeParam = addFloat ("fade", "Fade Out", 0.0f, 1.0f, 0.5f);
    punchParam = addFloat ("punch", "Punch", 0.0f, 1.0f, 0.1f);
    darkParam = addFloat ("dark", "Dark", 0.0f, 1.0f, 0.1f);
    harmonicsParam = addFloat ("harm", "Harmonics", 0.0f, 1.0f, 0.0f);
    glideParam = addFloat ("glide", "Glide", 0.0f, 1.0f, 0.05f);
    crushParam = addFloat ("crush", "Crush", 0.0f, 1.0f, 0.0f);
    gritParam = addFloat ("grit", "Grit", 0.0f, 1.0f, 0.0f);

    voiceParameters = { subParam, boostParam, gainParam, speedParam, speedActiveParam,
                        pitchAmountParam, pitchSpeedParam, pitchCurveParam,
                        attackParam, decayParam, sustainParam, releaseParam,
                        fadeParam, punchParam, darkParam, harmonicsParam, glideParam, crushParam, gritParam };
}

const juce::String BrumoraAudioProcessor::getName() const
{
    return "Brumora";
}

void BrumoraAudioProcessor::prepareToPlay (double sampleRate, int)
{
    const juce::ScopedLock lock (voiceLock);

    noteStarted = false;
    engine.prepare (usableSampleRate (sampleRate));
    eventList.ensureSize (eventListBytes);

    engineReady = true;
    testNoteRequested = false;
}

void BrumoraAudioProcessor::releaseResources()
{
}

void BrumoraAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    const juce::ScopedLock lock (voiceLock);
    const auto numSamples = buffer.getNumSamples();

    if (! engineReady)
    {
        buffer.clear();
        keyboardState.processNextMidiBuffer (midiMessages, 0, numSamples, false);
        return;
    }

    // Host notes are raised before the keyboard state sees them, so the
    // on-screen keyboard shows them where they sound; clicked keys join unraised.
    MidiEvents::copyWithNotesRaised (midiMessages, eventList, hostNoteRaise);
    keyboardState.processNextMidiBuffer (eventList, 0, numSamples, true);
    addRequestedTestNote();
    scanNoteOns (numSamples);

    if (! engine.hasFrequency() && ! noteStarted)
    {
        buffer.clear();
        keyboardState.processNextMidiBuffer (midiMessages, 0, numSamples, false);
        return;
    }

    engine.render (buffer, eventList, lastNoteNumber);
}

// A test note asked for by the window starts at the block's first sample. An
// offline render keeps the request for the next realtime block.
void BrumoraAudioProcessor::addRequestedTestNote()
{
    if (isNonRealtime() || ! testNoteRequested.exchange (false))
        return;

    const auto note = lastNoteNumber.load (std::memory_order_relaxed) & 0x7f;
    eventList.addEvent (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (127)), 0);
}

// The last note-on of the block sets the pitch from the block's first sample;
// its fade starts later, at its own position.
void BrumoraAudioProcessor::scanNoteOns (int numSamples)
{
    for (const auto event : eventList)
    {
        if (event.samplePosition < 0 || event.samplePosition >= numSamples || ! MidiEvents::isNoteStart (event))
            continue;

        const auto note = MidiEvents::noteNumber (event);
        engine.takeNoteFromScan (note);
        noteStarted = true;
        lastNoteNumber.store (note, std::memory_order_relaxed);
    }
}

void BrumoraAudioProcessor::restartVoice()
{
    const juce::ScopedLock lock (voiceLock);
    const auto note = juce::jlimit (0, 127, lastNoteNumber.load (std::memory_order_relaxed) - 36);
    engine.restart (VoiceEngine::noteFrequency (note + 36));
    noteStarted = true;
}

void BrumoraAudioProcessor::seedRandomGenerators (juce::int64 seed)
{
    const juce::ScopedLock lock (voiceLock);
    engine.seedRandom (seed);
}

int BrumoraAudioProcessor::getRetriggerLength() const
{
    const juce::ScopedLock lock (voiceLock);
    return engine.getRetriggerLength();
}

double BrumoraAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool BrumoraAudioProcessor::acceptsMidi() const { return true; }
bool BrumoraAudioProcessor::producesMidi() const { return false; }
bool BrumoraAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* BrumoraAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool BrumoraAudioProcessor::hasEditor() const { return true; }

int BrumoraAudioProcessor::getNumPrograms() { return 1; }
int BrumoraAudioProcessor::getCurrentProgram() { return 0; }
void BrumoraAudioProcessor::setCurrentProgram (int) {}
const juce::String BrumoraAudioProcessor::getProgramName (int) { return {}; }
void BrumoraAudioProcessor::changeProgramName (int, const juce::String&) {}

void BrumoraAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    copyXmlToBinary (*ProjectState::write (*this), destData);
}

void BrumoraAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (const auto xml = getXmlFromBinary (data, sizeInBytes))
        ProjectState::apply (*this, *xml);
}

// The framework's entry point: one processor per plug-in instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BrumoraAudioProcessor();
}

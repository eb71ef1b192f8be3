#include "BrumoraAudioProcessor.h"

#include "MidiEvents.h"
#include "ProjectState.h"
#include "XmlInput.h"
#include "editor/BrumoraAudioProcessorEditor.h"

namespace
{
// Host notes sound two octaves higher than the on-screen keyboard's notes.
constexpr int hostNoteRaise = 24;

// Room for the raised copy of a busy host MIDI buffer, reserved off the audio thread.
constexpr size_t eventListBytes = 4096;

thread_local bool passingHostNotes = false;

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
        passHostMidiToKeyboard (midiMessages, numSamples, false);
        return;
    }

    // Host notes are raised before the keyboard state sees them, so the
    // on-screen keyboard shows them where they sound; clicked keys join unraised.
    MidiEvents::copyWithNotesRaised (midiMessages, eventList, hostNoteRaise);
    passHostMidiToKeyboard (eventList, numSamples, true);
    addRequestedTestNote();

    engine.render (buffer, eventList, lastNoteNumber);

    if (! engine.isSounding())
    {
        passHostMidiToKeyboard (midiMessages, numSamples, false);
        return;
    }

    publishToEditor (buffer, engine.getBaseFrequency());
}

void BrumoraAudioProcessor::passHostMidiToKeyboard (juce::MidiBuffer& midi, int numSamples, bool injectClickedKeys)
{
    passingHostNotes = true;
    keyboardState.processNextMidiBuffer (midi, 0, numSamples, injectClickedKeys);
    passingHostNotes = false;
}

bool BrumoraAudioProcessor::isPassingHostNotes() noexcept
{
    return passingHostNotes;
}

// While a window is open, every block sends it the readout values and a copy
// of the block for the wave display. Both travel as copies inside posted calls
// that do nothing once their component has gone.
void BrumoraAudioProcessor::publishToEditor (const juce::AudioBuffer<float>& buffer, float blockFrequency)
{
    auto* editor = dynamic_cast<BrumoraAudioProcessorEditor*> (getActiveEditor());

    if (editor == nullptr)
        return;

    const auto numSamples = buffer.getNumSamples();
    const auto channelRms = [&] (int channel)
    {
        return channel < buffer.getNumChannels() ? buffer.getRMSLevel (channel, 0, numSamples) : 0.0f;
    };

    const auto levelDb = 20.0f * std::log10 ((channelRms (0) + channelRms (1)) * 0.5f + 0.000001f);
    const auto cents = 1200.0f * std::log2 (blockFrequency / 261.63f);
    const auto positive = engine.getSmoothedOutput() >= 0.0f;
    const auto note = lastNoteNumber.load (std::memory_order_relaxed);

    juce::Component::SafePointer<BrumoraAudioProcessorEditor> safeEditor (editor);
    juce::MessageManager::callAsync ([safeEditor, blockFrequency, note, levelDb, cents, positive]
                                     {
                                         if (auto* e = safeEditor.getComponent())
                                         {
                                             e->setFrequencyDisplay (blockFrequency);
                                             e->setNoteDisplay (note);
                                             e->setRmsDisplay (levelDb);
                                             e->setCentsDisplay (cents);
                                             e->setPolarityDisplay (positive);
                                         }
                                     });

    juce::Component::SafePointer<ScopeComponent> safeScope (&editor->scopeComponent);
    juce::MessageManager::callAsync ([safeScope, block = juce::AudioBuffer<float> (buffer)]
                                     {
                                         if (auto* scope = safeScope.getComponent(); scope != nullptr && block.getNumChannels() > 0)
                                             scope->pushSamples (block.getReadPointer (0), block.getNumSamples());
                                     });
}

void BrumoraAudioProcessor::detachEditor (juce::AudioProcessorEditor& editor, const std::function<void()>& releaseWhileSilent)
{
    editorBeingDeleted (&editor);
    const juce::ScopedLock lock (voiceLock);
    releaseWhileSilent();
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

void BrumoraAudioProcessor::restartVoice()
{
    const juce::ScopedLock lock (voiceLock);
    const auto note = juce::jlimit (0, 127, lastNoteNumber.load (std::memory_order_relaxed) - 36);
    engine.restart (VoiceEngine::noteFrequency (note + 36));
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
    return new BrumoraAudioProcessorEditor (*this);
}

bool BrumoraAudioProcessor::hasEditor() const { return true; }

int BrumoraAudioProcessor::getNumPrograms() { return 1; }
int BrumoraAudioProcessor::getCurrentProgram() { return 0; }
void BrumoraAudioProcessor::setCurrentProgram (int) {}
const juce::String BrumoraAudioProcessor::getProgramName (int) { return "Default"; }
void BrumoraAudioProcessor::changeProgramName (int, const juce::String&) {}

juce::String BrumoraAudioProcessor::getCurrentPresetName() const
{
    const juce::ScopedLock lock (presetNameLock);
    return currentPresetName;
}

void BrumoraAudioProcessor::setCurrentPresetName (const juce::String& name)
{
    const juce::ScopedLock lock (presetNameLock);
    currentPresetName = name;
}

void BrumoraAudioProcessor::setDisplayedPresetName (const juce::String& name)
{
    const juce::ScopedLock lock (presetNameLock);
    displayedPresetName = name;
}

// With a window open, the state also records the preset name it shows.
void BrumoraAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = ProjectState::write (*this);

    if (dynamic_cast<BrumoraAudioProcessorEditor*> (getActiveEditor()) != nullptr)
    {
        const juce::ScopedLock lock (presetNameLock);
        ProjectState::writePresetName (*state, displayedPresetName);
        currentPresetName = displayedPresetName;
    }

    copyXmlToBinary (*state, destData);
}

// An open window catches up later, on the message thread. Hosts may restore
// the state from any thread, so the window is not looked at here: it may be
// closing on the message thread at this very moment.
void BrumoraAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = XmlInput::parseStateBlock (data, sizeInBytes);

    if (xml == nullptr || ! ProjectState::apply (*this, *xml))
        return;

    triggerAsyncUpdate();
}

void BrumoraAudioProcessor::handleAsyncUpdate()
{
    if (auto* editor = dynamic_cast<BrumoraAudioProcessorEditor*> (getActiveEditor()))
    {
        editor->updateControlsFromParameters();

        if (const auto name = getCurrentPresetName(); name.isNotEmpty())
            editor->showPresetName (name);
    }
}

// The framework's entry point: one processor per plug-in instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BrumoraAudioProcessor();
}

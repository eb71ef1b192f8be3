#include "BrumoraAudioProcessor.h"

#include "MidiEvents.h"
#include "ParameterTable.h"
#include "PlainValue.h"
#include "ProjectState.h"
#include "WholeStepParameter.h"
#include "XmlInput.h"

namespace
{
// Short MIDI messages a block takes from the host; of more, the releases are
// kept first. Their room is reserved off the audio thread, with space for
// every key the on-screen keyboard can have queued.
constexpr int maxHostEvents = 4096;
constexpr size_t eventListBytes = MidiEvents::bytesForShortMessages (maxHostEvents + NoteQueue::capacity);

// The wave display reads at 60 Hz; a quarter of a second, or four blocks,
// leaves it room to fall behind.
int scopeCapacity (double sampleRate, int blockSize)
{
    return juce::jlimit (4096, 1 << 20, juce::jmax (static_cast<int> (sampleRate / 4.0), 4 * blockSize));
}

// The level below which a note counts as over: the last bit of 16-bit audio.
constexpr float silenceLevel = 1.6e-5f;
constexpr double longestTailSeconds = 30.0;

double usableSampleRate (double sampleRate)
{
    return std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : 44100.0;
}

// The last key a block's events press, in the engine's numbers, or -1.
int lastKeyPressed (const juce::MidiBuffer& events)
{
    auto key = -1;

    for (const auto event : events)
        if (MidiEvents::isNoteStart (event))
            key = MidiEvents::noteNumber (event);

    return key;
}
} // namespace

BrumoraAudioProcessor::BrumoraAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Out", juce::AudioChannelSet::stereo(), true))
{
    addParameters();
    setCurrentPresetName ({});
    soundSlots.copyCurrentToOther (getParameters());
    eventList.ensureSize (eventListBytes);

    // A block may run before the host prepares (a preset chosen first makes the
    // engine ready): the voice then plays at a usual rate rather than with no fade length.
    engine.prepare (44100.0);
    editorBridge.prepare (scopeCapacity (44100.0, 512));
}

BrumoraAudioProcessor::~BrumoraAudioProcessor() = default;

// Every parameter of the table, in its order; the typed pointers the voice
// and the window use are looked up by id afterwards. Those that move in whole
// steps are reported to hosts as stepped.
void BrumoraAudioProcessor::addParameters()
{
    using Kind = ParameterTable::Kind;

    for (const auto& entry : ParameterTable::entries)
    {
        if (entry.kind == Kind::real && entry.step >= 1.0f)
            addParameter (new WholeStepParameter (entry.id, entry.name, { entry.minimum, entry.maximum, entry.step }, entry.defaultValue, wrapperType != wrapperType_LV2));
        else if (entry.kind == Kind::real)
            addParameter (new juce::AudioParameterFloat (entry.id, entry.name, { entry.minimum, entry.maximum, entry.step }, entry.defaultValue));
        else if (entry.kind == Kind::toggle)
            addParameter (new juce::AudioParameterBool (entry.id, entry.name, entry.defaultValue >= 0.5f));
        else
            addParameter (new juce::AudioParameterChoice (entry.id, entry.name, ParameterTable::choicesOf (entry), static_cast<int> (entry.defaultValue)));
    }

    const auto real = [this] (const char* id)
    {
        return dynamic_cast<juce::AudioParameterFloat*> (findParameter (id));
    };

    const auto choice = [this] (const char* id)
    {
        return dynamic_cast<juce::AudioParameterChoice*> (findParameter (id));
    };

    subParam = real ("sub");
    boostParam = real ("boost");
    gainParam = real ("gain");
    speedParam = real ("speed");
    speedActiveParam = dynamic_cast<juce::AudioParameterBool*> (findParameter ("spdOn"));
    pitchAmountParam = real ("pamt");
    pitchSpeedParam = real ("pspd");
    pitchCurveParam = choice ("pcurv");
    saturationTypeParam = choice ("stype");
    attackParam = real ("attack");
    decayParam = real ("decay");
    sustainParam = real ("sust");
    releaseParam = real ("rel");
    fadeParam = real ("fade");
    punchParam = real ("punch");
    darkParam = real ("dark");
    harmonicsParam = real ("harm");
    glideParam = real ("glide");
    crushParam = real ("crush");
    gritParam = real ("grit");
    slideParam = real ("slide");
    bendRangeParam = real ("bend");
    velocityParam = real ("vel");
    transposeParam = real ("tune");
    fineTuneParam = real ("fine");

    voiceParameters = { subParam, boostParam, gainParam, speedParam, speedActiveParam,
                        pitchAmountParam, pitchSpeedParam, pitchCurveParam,
                        attackParam, decayParam, sustainParam, releaseParam,
                        fadeParam, punchParam, darkParam, harmonicsParam, glideParam, crushParam, gritParam,
                        slideParam, bendRangeParam, velocityParam, transposeParam, fineTuneParam };
}

juce::RangedAudioParameter* BrumoraAudioProcessor::findParameter (const juce::String& id) const
{
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->getParameterID() == id)
            return ranged;

    return nullptr;
}

const juce::String BrumoraAudioProcessor::getName() const
{
    return "Brumora";
}

void BrumoraAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const juce::ScopedLock lock (voiceLock);

    const auto rate = usableSampleRate (sampleRate);
    engine.prepare (rate);
    eventList.ensureSize (eventListBytes);
    editorBridge.prepare (scopeCapacity (rate, maximumExpectedSamplesPerBlock));

    engineReady = true;
    testNoteRequested = false;
    restartRequested = false;
}

void BrumoraAudioProcessor::releaseResources()
{
}

void BrumoraAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    blocksPlayed.fetch_add (1, std::memory_order_relaxed);
    const juce::ScopedLock lock (voiceLock);
    const auto numSamples = buffer.getNumSamples();

    // Host notes are raised, so they sound and show where they belong, and
    // every message is brought inside the block.
    MidiEvents::copyForBlock (midiMessages, eventList, hostNoteRaise, maxHostEvents, numSamples);
    queueHostNotesForWindow();

    if (! engineReady)
    {
        buffer.clear();
        return;
    }

    addOnScreenKeys();

    if (const auto key = lastKeyPressed (eventList); key >= 0)
        lastPlayedKey.store (juce::jmax (0, key - hostNoteRaise), std::memory_order_relaxed);

    // A block of no samples only brings events: requests wait for one that plays.
    auto testNote = -1;

    if (numSamples > 0)
    {
        serveRestartRequest();
        testNote = takeRequestedTestNote();
    }

    engine.render (buffer, eventList, lastNoteNumber, testNote);

    if (numSamples > 0 && engine.isSounding())
        publishToEditor (buffer, engine.getTunedFrequency());
}

// Bypassed, the voice keeps time (notes, fades, pitch) with its output
// silenced, so switching back finds it where it would have been. The window
// shows what the host hears: silence.
void BrumoraAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const EditorBridge::ScopedSilence silence (editorBridge);
    processBlock (buffer, midiMessages);
    buffer.clear();
}

// What the window's keyboard shows of the host: its notes and panic, while
// a window is there to take them. A full queue drops them; only the picture
// misses a key then.
void BrumoraAudioProcessor::queueHostNotesForWindow()
{
    if (! editorBridge.isAttached())
        return;

    for (const auto event : eventList)
        if (MidiEvents::isNoteOnOrOff (event) || MidiEvents::isAllNotesOff (event) || MidiEvents::isAllSoundOff (event))
            hostNotes.push (event.data[0], static_cast<juce::uint8> (hostNote (event.data[1])), event.data[2]);
}

// Keys played on the on-screen keyboard since the last block, at its first
// sample after the host's events there.
void BrumoraAudioProcessor::addOnScreenKeys()
{
    onScreenKeys.popAll ([this] (const NoteQueue::Message& message)
                         {
                             eventList.addEvent (message.bytes, 3, 0);
                         });
}

void BrumoraAudioProcessor::pressOnScreenKey (int noteNumber, float velocity)
{
    const auto level = juce::jlimit (1, 127, juce::roundToInt (velocity * 127.0f));
    onScreenKeys.push (0x90, raisedKey (noteNumber), static_cast<juce::uint8> (level));
}

void BrumoraAudioProcessor::releaseOnScreenKey (int noteNumber)
{
    onScreenKeys.push (0x80, raisedKey (noteNumber), 0);
}

// An on-screen key is raised as the host's notes are, so each key sounds as
// the same key played from the host.
juce::uint8 BrumoraAudioProcessor::raisedKey (int noteNumber)
{
    return static_cast<juce::uint8> (juce::jmin ((noteNumber & 0x7f) + hostNoteRaise, 127));
}

// While a window is attached, every block hands it the readout values and its
// samples through the bridge; nothing here waits on the window or allocates.
void BrumoraAudioProcessor::publishToEditor (const juce::AudioBuffer<float>& buffer, float blockFrequency)
{
    if (! editorBridge.isAttached() || buffer.getNumChannels() == 0)
        return;

    const auto numSamples = buffer.getNumSamples();
    const auto channelRms = [&] (int channel)
    {
        return channel < buffer.getNumChannels() ? buffer.getRMSLevel (channel, 0, numSamples) : 0.0f;
    };

    EditorBridge::Readouts readouts;
    readouts.frequency = blockFrequency;
    readouts.note = hostNote (lastNoteNumber.load (std::memory_order_relaxed));
    readouts.levelDb = 20.0f * std::log10 ((channelRms (0) + channelRms (1)) * 0.5f + 0.000001f);
    readouts.cents = 1200.0f * std::log2 (blockFrequency / 261.63f);
    readouts.positive = engine.getSmoothedOutput() >= 0.0f;
    editorBridge.publish (buffer.getReadPointer (0), numSamples, readouts);
}

void BrumoraAudioProcessor::detachEditor (juce::AudioProcessorEditor& editor)
{
    editorBridge.setAttached (false);
    editorBeingDeleted (&editor);
}

// A test note asked for by the window starts at the block's first sample,
// after the host's events there; it strikes whatever keys are held and is
// not one of them. An offline render keeps the request for the next realtime block.
int BrumoraAudioProcessor::takeRequestedTestNote()
{
    if (isNonRealtime() || ! testNoteRequested.exchange (false))
        return -1;

    return lastNoteNumber.load (std::memory_order_relaxed) & 0x7f;
}

void BrumoraAudioProcessor::restartVoice()
{
    restartRequested.store (true);
}

// A restart asked for by the window happens at the start of the next block,
// and, like test notes, waits while the host renders offline.
void BrumoraAudioProcessor::serveRestartRequest()
{
    if (isNonRealtime() || ! restartRequested.exchange (false))
        return;

    const auto note = juce::jlimit (0, 127, lastNoteNumber.load (std::memory_order_relaxed) - 36);
    engine.restart (note + 36);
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

// How long a note can stay above the last bit of 16-bit audio. The envelope
// tail, the note's fade and the output's DC remover (which rings on for a
// while after the envelope ends) all fall exponentially from at most the
// level the output stage can give them.
double BrumoraAudioProcessor::getTailLengthSeconds() const
{
    const auto value = [] (const juce::AudioParameterFloat* p)
    {
        return static_cast<double> (p->get());
    };

    const auto attack = juce::jmax (value (attackParam), 0.0);
    const auto decay = juce::jmax (value (decayParam), 0.003);
    const auto sustain = value (sustainParam);
    const auto release = juce::jmax (value (releaseParam), 0.01);
    const auto fadeLength = (1.0 - value (fadeParam)) * 1.95 + 0.051;
    const auto speed = speedActiveParam->get() ? value (speedParam) : 1.0;
    const auto boost = value (boostParam);
    const auto dcRingTime = 10000.0 / usableSampleRate (getSampleRate());

    // Waveform and sub at full tilt through the boost and the output gain, with
    // room for the drive of the stages in between.
    const auto peak = 4.0 * 1.1 * value (gainParam) * (1.0 + boost * boost) * (1.2 + 1.03 * value (subParam)) * speed;
    const auto headroom = [&] (double level)
    {
        return std::log (juce::jmax (1.0, peak * level / silenceLevel));
    };

    // The envelope alone: flat up to the end of the decay, then its tail.
    const auto decayEnd = attack + decay;
    const auto envelopeEnd = sustain > 0.0 ? decayEnd + release * headroom (sustain) : decayEnd;

    // Then the DC remover's ringing and, throughout, the fade.
    const auto ringing = (headroom (juce::jmax (1.0, sustain)) + envelopeEnd / dcRingTime) / (1.0 / dcRingTime + 1.0 / fadeLength);
    const auto fadeAlone = fadeLength * headroom (juce::jmax (1.0, sustain));

    return juce::jlimit (0.0, longestTailSeconds, juce::jmin (ringing, fadeAlone));
}

bool BrumoraAudioProcessor::acceptsMidi() const { return true; }
bool BrumoraAudioProcessor::producesMidi() const { return false; }
bool BrumoraAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* BrumoraAudioProcessor::createEditor() { return nullptr; }
bool BrumoraAudioProcessor::hasEditor() const { return false; }

int BrumoraAudioProcessor::getNumPrograms() { return 1; }
int BrumoraAudioProcessor::getCurrentProgram() { return currentProgram.load(); }
void BrumoraAudioProcessor::setCurrentProgram (int) {}
const juce::String BrumoraAudioProcessor::getProgramName (int) { return {}; }
void BrumoraAudioProcessor::changeProgramName (int, const juce::String&) {}

// A host's program change sets the sound and nothing more: a ringing note
// carries on with the new values and no note starts, so choosing a program
// in a session or loading a project never plays by itself. A VST3 host that
// chose the program from a thread other than the plug-in's message thread
// hears of the moved values only as the next block's output; the
// program-change notice also has it read them all back.
void BrumoraAudioProcessor::programApplied (int index)
{
    currentProgram.store (index);
    programToName.store (index);
    engineReady = true;
    updateHostDisplay (ChangeDetails().withProgramChanged (true));
}

// After a sound that is no program (a user preset, a roll of the dice) the
// host keeps showing the program chosen last: its program list has no entry
// for "none".
void BrumoraAudioProcessor::setCurrentProgramShown (int row) noexcept
{
    if (row >= 0 && row < getNumPrograms())
        currentProgram.store (row);
}

bool BrumoraAudioProcessor::nameChosenProgram()
{
    const auto index = programToName.exchange (-1);

    if (index < 0)
        return false;

    setCurrentPresetName (getProgramName (index));
    return true;
}

juce::String BrumoraAudioProcessor::getCurrentPresetName() const
{
    const juce::ScopedLock lock (presetNameLock);
    return currentPresetName;
}

void BrumoraAudioProcessor::setCurrentPresetName (const juce::String& name)
{
    const juce::ScopedLock lock (presetNameLock);
    currentPresetName = name;

    // The parameters are listed in the table's order.
    for (size_t i = 0; i < namedSound.size(); ++i)
        namedSound[i] = getParameters()[static_cast<int> (i)]->getValue();
}

bool BrumoraAudioProcessor::soundDiffersFromNamedPreset() const
{
    const juce::ScopedLock lock (presetNameLock);

    for (size_t i = 0; i < namedSound.size(); ++i)
        if (ParameterTable::isSound (ParameterTable::entries[i])
            && getParameters()[static_cast<int> (i)]->getValue() != namedSound[i])
            return true;

    return false;
}

void BrumoraAudioProcessor::setDisplayedPresetName (const juce::String& name)
{
    const juce::ScopedLock lock (presetNameLock);
    displayedPresetName = name;
}

// A restored project is a new start: undo never reaches into the sound of
// the project that was open before. The restore may come on any thread, so
// the history is cleared when the message thread next uses it.
SoundHistory& BrumoraAudioProcessor::soundHistory()
{
    if (historyOutdated.load (std::memory_order_relaxed) && historyOutdated.exchange (false))
        history.clear();

    return history;
}

SoundHistory::Sound BrumoraAudioProcessor::captureSound() const
{
    SoundHistory::Sound sound;

    for (size_t i = 0; i < sound.plain.size(); ++i)
        sound.plain[i] = PlainValue::of (*static_cast<const juce::RangedAudioParameter*> (getParameters()[static_cast<int> (i)]));

    sound.otherSlot = soundSlots.getOther();
    sound.activeSlot = soundSlots.getActive();

    const juce::ScopedLock lock (presetNameLock);
    sound.presetName = currentPresetName;
    sound.namedSound = namedSound;
    return sound;
}

// The host hears of each sound parameter that moves; the playing settings
// stay as they are.
void BrumoraAudioProcessor::restoreSound (const SoundHistory::Sound& sound)
{
    for (size_t i = 0; i < sound.plain.size(); ++i)
        if (ParameterTable::isSound (ParameterTable::entries[i]))
            PlainValue::set (*static_cast<juce::RangedAudioParameter*> (getParameters()[static_cast<int> (i)]), sound.plain[i]);

    soundSlots.restore (sound.otherSlot, sound.activeSlot);

    const juce::ScopedLock lock (presetNameLock);
    currentPresetName = sound.presetName;
    namedSound = sound.namedSound;
}

void BrumoraAudioProcessor::beginSoundStep (int control, bool followsClosely)
{
    soundHistory().begin (captureSound(), control, followsClosely);
}

void BrumoraAudioProcessor::endSoundStep()
{
    soundHistory().end (captureSound());
}

void BrumoraAudioProcessor::keepUnrecordedSoundChange()
{
    soundHistory().keepUnrecordedChange (captureSound());
}

bool BrumoraAudioProcessor::undoSoundStep()
{
    const auto previous = soundHistory().undo (captureSound());

    if (previous.has_value())
        restoreSound (*previous);

    return previous.has_value();
}

bool BrumoraAudioProcessor::redoSoundStep()
{
    const auto next = soundHistory().redo (captureSound());

    if (next.has_value())
        restoreSound (*next);

    return next.has_value();
}

bool BrumoraAudioProcessor::canUndoSoundStep()
{
    return soundHistory().canUndo();
}

bool BrumoraAudioProcessor::canRedoSoundStep()
{
    return soundHistory().canRedo();
}

// With a window open, the state also records the preset name it shows, as
// the window last reported it: the window itself is never looked at here, as
// the host may save from any thread while the window closes.
void BrumoraAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // A program the host chose since the window last looked is the name kept.
    if (nameChosenProgram())
        setDisplayedPresetName (getCurrentPresetName());

    auto state = ProjectState::write (*this);

    if (editorBridge.isAttached())
    {
        const juce::ScopedLock lock (presetNameLock);
        ProjectState::writePresetName (*state, displayedPresetName);
        currentPresetName = displayedPresetName;
    }

    copyXmlToBinary (*state, destData);
}

// An open window catches up later, on the message thread. Hosts may restore
// the state from any thread, so the window is not looked at here.
void BrumoraAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = XmlInput::parseStateBlock (data, sizeInBytes);

    if (xml == nullptr || ! ProjectState::apply (*this, *xml))
        return;

    historyOutdated.store (true);
    sendChangeMessage();
}

#pragma once

#include "EditorBridge.h"
#include "NoteQueue.h"
#include "ParameterTable.h"
#include "SoundHistory.h"
#include "SoundSlots.h"
#include "VoiceEngine.h"
#include "VoiceParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The object the host talks to: bus layout, the parameters, lifecycle,
// project state and the block frame around the voice engine. An open window
// reads what the blocks publish through the editor bridge, and hears of a
// restored state as a change message.
class BrumoraAudioProcessor : public juce::AudioProcessor,
                              public juce::ChangeBroadcaster
{
public:
    BrumoraAudioProcessor();
    ~BrumoraAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using AudioProcessor::processBlock;
    using AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    // No window at this layer: the plug-in class above it opens one.
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    // One program without a name at this layer: the plug-in class above it
    // lists the factory presets as the host's programs.
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    // Message thread: takes the name of the program the host chose last as
    // the preset name, once; false when the host chose none since. The window
    // calls it each frame, and so does saving the project.
    bool nameChosenProgram();

    // The window tells which factory row it loaded, or -1 for another preset.
    void setCurrentProgramShown (int row) noexcept;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // Restarts the sounding note at the pitch of lastNoteNumber, without a
    // fade, at the start of the next realtime block. Never waits.
    void restartVoice();

    // Seeds the sub, dark and crush noise so that renders can be compared exactly.
    void seedRandomGenerators (juce::int64 seed);

    int getRetriggerLength() const;

    // The window's on-screen keyboard (message thread): a key pressed, at a
    // velocity from 0 to 1, or let go, numbered as host notes. It plays at
    // the next block's first sample as the same host note; a key pressed over
    // another slides.
    void pressOnScreenKey (int noteNumber, float velocity);
    void releaseOnScreenKey (int noteNumber);

    // The window's side of the host's notes (numbered as the host sent them) and panic
    // messages, queued by the blocks while a window is attached: calls
    // handle (const NoteQueue::Message&) for each, oldest first.
    template <typename Handler>
    void takeHostNotes (Handler&& handle)
    {
        hostNotes.popAll (std::forward<Handler> (handle));
    }

    // The preset name, shared by the window, the preset code and the project
    // state, which the host may ask for on any thread.
    juce::String getCurrentPresetName() const;
    void setCurrentPresetName (const juce::String& name);

    // True while a sound parameter (one a preset sets) differs from its value
    // when the preset name was last set: a preset loaded, saved or restored.
    // Playing settings never count.
    bool soundDiffersFromNamedPreset() const;

    // The A/B compare of the sound, kept in the project.
    SoundSlots& getSoundSlots() noexcept { return soundSlots; }
    const SoundSlots& getSoundSlots() const noexcept { return soundSlots; }

    // The undo history of the sound, on the message thread only. Begin and
    // end go around a change made in the window and nest: the outermost pair
    // makes one step, if the sound changed; a change of one control (its
    // parameter index) that follows its last change closely joins that step.
    // A restored project starts a new history. Undo and redo put back the
    // sound parameters, the A/B slots and the preset name, never the playing
    // settings; false when there is nothing to put back.
    void beginSoundStep (int control = -1, bool followsClosely = false);
    void endSoundStep();
    void keepUnrecordedSoundChange();
    bool undoSoundStep();
    bool redoSoundStep();
    bool canUndoSoundStep();
    bool canRedoSoundStep();

    // One undo step for everything changed while it lives.
    struct ScopedSoundStep
    {
        explicit ScopedSoundStep (BrumoraAudioProcessor& processorToUse) : processor (processorToUse) { processor.beginSoundStep(); }
        ~ScopedSoundStep() { processor.endSoundStep(); }
        BrumoraAudioProcessor& processor;
        JUCE_DECLARE_NON_COPYABLE (ScopedSoundStep)
    };

    // The window reports the preset name it shows, so the project state can
    // store it without touching the window from the host's thread.
    void setDisplayedPresetName (const juce::String& name);

    // Called first by a closing window: afterwards blocks publish nothing
    // more for it. Never waits for a block: what the blocks write belongs to
    // the processor.
    void detachEditor (juce::AudioProcessorEditor& editor);

    // How many blocks the device has asked for so far (wrapping): the
    // Standalone's window notes when none arrive. Any thread.
    juce::uint32 getBlocksPlayed() const noexcept { return blocksPlayed.load (std::memory_order_relaxed); }

    // What blocks hand an open window; the window attaches itself once built.
    EditorBridge& getEditorBridge() noexcept { return editorBridge; }

    // The parameter with this host id (as in the parameter table), or nullptr.
    juce::RangedAudioParameter* findParameter (const juce::String& id) const;

    // The parameter objects the voice reads (tests drive other engines with them).
    const VoiceParameters& getVoiceParameters() const noexcept { return voiceParameters; }

    juce::AudioParameterFloat* subParam = nullptr;
    juce::AudioParameterFloat* boostParam = nullptr;
    juce::AudioParameterFloat* gainParam = nullptr;
    juce::AudioParameterFloat* pitchAmountParam = nullptr;
    juce::AudioParameterFloat* pitchSpeedParam = nullptr;
    juce::AudioParameterChoice* pitchCurveParam = nullptr;
    juce::AudioParameterChoice* saturationTypeParam = nullptr;
    juce::AudioParameterFloat* attackParam = nullptr;
    juce::AudioParameterFloat* decayParam = nullptr;
    juce::AudioParameterFloat* sustainParam = nullptr;
    juce::AudioParameterFloat* releaseParam = nullptr;
    juce::AudioParameterFloat* speedParam = nullptr;
    juce::AudioParameterFloat* fadeParam = nullptr;
    juce::AudioParameterFloat* punchParam = nullptr;
    juce::AudioParameterFloat* darkParam = nullptr;
    juce::AudioParameterFloat* harmonicsParam = nullptr;
    juce::AudioParameterFloat* glideParam = nullptr;
    juce::AudioParameterFloat* crushParam = nullptr;
    juce::AudioParameterFloat* gritParam = nullptr;
    juce::AudioParameterBool* speedActiveParam = nullptr;
    juce::AudioParameterFloat* slideParam = nullptr;
    juce::AudioParameterFloat* bendRangeParam = nullptr;
    juce::AudioParameterFloat* velocityParam = nullptr;
    juce::AudioParameterFloat* transposeParam = nullptr;
    juce::AudioParameterFloat* fineTuneParam = nullptr;

    std::atomic<bool> testNoteRequested { false };
    std::atomic<bool> restartRequested { false };

    // The window's size in percent, kept in the project; 0 until a window or
    // a project sets it.
    std::atomic<int> windowScale { 0 };
    // Host notes sound two octaves above the engine's note numbers: the
    // processor raises them, and the on-screen keys with them. Host note 36
    // (C1, with 60 called C3) plays 32.7 Hz.
    static constexpr int hostNoteRaise = 24;
    static constexpr int hostNote (int engineNote) noexcept { return engineNote - hostNoteRaise; }

    // The engine's number of the note struck last; before any, host note 36,
    // so the test plays an audible C1 from the start.
    std::atomic<int> lastNoteNumber { 36 + hostNoteRaise };

    // The host note of the key played last, by the host or on the window's
    // keyboard; -1 before any. Test notes, auditions and restarts leave it as
    // it is: the bounce tile bounces this key.
    std::atomic<int> lastPlayedKey { -1 };

    std::atomic<bool> engineReady { false };

protected:
    // A program the plug-in class applied: remembered, heard at once, named
    // on the message thread later and reported to the host. Allocates nothing.
    void programApplied (int index);

private:
    void addParameters();
    void queueHostNotesForWindow();
    void addOnScreenKeys();
    static juce::uint8 raisedKey (int noteNumber);
    void serveRestartRequest();
    int takeRequestedTestNote();
    void publishToEditor (const juce::AudioBuffer<float>& buffer, float blockFrequency);
    SoundHistory& soundHistory();
    SoundHistory::Sound captureSound() const;
    void restoreSound (const SoundHistory::Sound& sound);

    std::atomic<int> currentProgram { 0 }, programToName { -1 };
    SoundSlots soundSlots;
    SoundHistory history;
    std::atomic<bool> historyOutdated { false }; // a project restored since the history was last used
    std::atomic<juce::uint32> blocksPlayed { 0 };
    juce::CriticalSection presetNameLock;
    juce::String currentPresetName;
    std::array<float, std::tuple_size_v<std::decay_t<decltype (ParameterTable::entries)>>> namedSound {};
    juce::String displayedPresetName;

    VoiceParameters voiceParameters;
    VoiceEngine engine { voiceParameters };
    juce::MidiBuffer eventList;
    NoteQueue onScreenKeys, hostNotes;
    EditorBridge editorBridge;
    juce::CriticalSection voiceLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrumoraAudioProcessor)
};

#pragma once

#include "AudioOutputNote.h"
#include "BounceTile.h"
#include "DisplayFrames.h"
#include "SoundStepRecorder.h"
#include "SoundToolBar.h"
#include "WindowContent.h"
#include "WindowIcon.h"
#include "look/AnimatedBar.h"
#include "look/BarSlider.h"
#include "look/CustomLookAndFeel.h"
#include "look/EnvelopeVisualizerComponent.h"
#include "look/HoverPreviewLF.h"
#include "look/RoundedMidiKeyboardComponent.h"
#include "look/ScopeComponent.h"
#include "platform/WindowSettings.h"
#include "presets/PresetBrowser.h"
#include "presets/SoundDice.h"
#include "presets/UserPresetStore.h"
#include "processor/BrumoraAudioProcessor.h"

#include <bitset>

// The plug-in window: 1200 x 730 over the background artwork, four groups of
// vertical-bar controls bound to the parameters, the envelope picture, the
// live readouts, the test note, the on-screen keyboard and the preset area.
class BrumoraAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::MidiKeyboardState::Listener,
                                    public juce::Slider::Listener,
                                    private juce::ChangeListener,
                                    private juce::Timer
{
public:
    // The preset files and the window settings are the plug-in's, shared by
    // every window it opens.
    BrumoraAudioProcessorEditor (BrumoraAudioProcessor&, UserPresetStore&, WindowSettings&);
    ~BrumoraAudioProcessorEditor() override;

    // Tests hold a window's construction open here, just before it attaches.
    static inline std::function<void()> constructionSeam;

    void paint (juce::Graphics&) override;
    void resized() override;

    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;

    void sliderValueChanged (juce::Slider*) override;

    // Ctrl+Z undoes a change to the sound, Ctrl+Shift+Z and Ctrl+Y redo it,
    // while a control of the window has the keyboard focus; the preset name
    // field keeps them for its text.
    bool keyPressed (const juce::KeyPress& key) override;

    // Puts back the sound before the last change, or the one undone last;
    // the controls, the slot and the preset name follow.
    void undoSoundStep();
    void redoSoundStep();

    // Brings every control to its parameter's value without notifications.
    void updateControlsFromParameters();
    void updateEnvelopeView();
    void updateSpeedKnobEnabled();

    // Shows the window at a size in percent of its design (75 to 200).
    void showAtScale (int percent);

    // Takes what the blocks published since the last frame: the samples for
    // the wave display and the latest readouts. Run at every frame.
    void readPublishedValues();

    // The readouts of the latest block.
    void setFrequencyDisplay (float frequency);
    void setNoteDisplay (int noteNumber);
    void setRmsDisplay (float levelDb);
    void setCentsDisplay (float cents);
    void setPolarityDisplay (bool positive);

    // Shows a preset name and hands it to the processor for the project state.
    void showPresetName (const juce::String& name);

    // Presets: the factory table and the user's preset files.
    void applyFactoryPreset (int row);
    bool saveUserPreset();
    void refreshUserPresetList();
    void loadUserPresetFile (const juce::String& path);
    bool loadUserPresetByName (const juce::String& name);
    void deleteSelectedUserPreset();
    void previewPreset (const juce::String& name);

    // Loads the preset one step along the browsing order (+1 or -1), as
    // choosing it in its box does.
    void stepPreset (int direction);

    // The repeating test note.
    void startTest();
    void stopTest();
    bool isTestRunning() const noexcept { return testRunning; }

    // A vertical-bar control, its caption and its binding; the attachment is
    // declared last so that it goes before its slider.
    struct Knob
    {
        BarSlider slider;
        juce::Label caption;
        std::unique_ptr<juce::SliderParameterAttachment> attachment;
    };

    struct Choice
    {
        juce::ComboBox box;
        juce::Label caption;
        std::unique_ptr<juce::ComboBoxParameterAttachment> attachment;
    };

    // Members in declaration order; they are destroyed backwards, so every
    // attachment goes before its control and the look-and-feels after every
    // component that uses them.
    BrumoraAudioProcessor& audioProcessor;
    UserPresetStore& presetStore;
    WindowSettings& windowSettings;
    SoundStepRecorder soundStepRecorder { audioProcessor };
    WindowContent content;
    juce::Label currentPresetLabel;
    CustomLookAndFeel customLookAndFeel;
    std::unique_ptr<HoverPreviewLF> presetPreviewLookAndFeel;
    juce::LookAndFeel_V4 smallCaptionLookAndFeel;
    // What the on-screen keyboard shows, on the message thread only: the keys
    // clicked here and the host's notes as the blocks report them.
    juce::MidiKeyboardState keyboardState;
    std::unique_ptr<RoundedMidiKeyboardComponent> keyboardComponent;
    juce::StringArray userPresetPaths;

    juce::Label versionCaption, versionText;
    juce::Label basicTitle, pitchTitle, envelopeTitle;

    Knob subKnob, boostKnob, gainKnob, pitchAmountKnob, pitchSpeedKnob;
    Choice pitchCurveChoice, saturationChoice;
    Knob gritKnob, attackKnob, decayKnob, sustainKnob, releaseKnob, speedKnob;
    juce::ToggleButton speedActiveButton;
    std::unique_ptr<juce::ButtonParameterAttachment> speedActiveAttachment;
    Knob fadeKnob, punchKnob, darkKnob, harmonicsKnob, glideKnob, crushKnob;
    Knob slideKnob, bendKnob, velocityKnob;
    Knob transposeKnob, fineTuneKnob;

    juce::Label frequencyValue, frequencyCaption, noteValue, noteCaption, rmsValue, rmsCaption;
    juce::Label centsValue, centsCaption, polarityValue, polarityCaption;

    juce::TextButton testButton, abortButton;
    juce::Label testCaption;

    SoundToolBar soundToolBar;
    SoundDice dice;
    FaceButton previousPresetButton { "Previous preset" }, nextPresetButton { "Next preset" };
    juce::Label settingsLabel, currentPresetCaption, presetsLabel, factoryPresetsCaption, userPresetsCaption;
    juce::ComboBox factoryPresetBox;
    juce::TextEditor presetNameEditor;
    juce::TextButton savePresetButton, deletePresetButton;
    juce::ComboBox userPresetBox;
    juce::Label presetMessage; // why the last save failed, empty after a good one

    juce::Label sizeCaption;
    juce::ComboBox sizeBox;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    std::unique_ptr<WindowIcon> windowIcon; // the Standalone program's window only

    BounceTile bounceTile { audioProcessor };
    AudioOutputNote audioOutputNote { audioProcessor }; // the Standalone's note while no sound can flow
    AnimatedBar animatedBar;
    ScopeComponent scopeComponent;
    EnvelopeVisualizerComponent envelopeView;

private:
    // What the blocks published, then the wave display's frame.
    void showFrame();

    void timerCallback() override;
    void layOutControls();
    void addSizeMenu();
    void describeOtherControls();
    void setFocusOrder();
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void setupKnob (juce::Slider& slider, juce::Label& caption, const juce::String& captionText);
    void addKnob (Knob& knob, const char* parameterId);
    void addTuning (Knob& knob, const char* parameterId, const juce::String& unit);
    void addChoice (Choice& choice, const char* parameterId);
    void addReadouts();
    void addTestArea();
    void addPresetWidgets();
    void addPresetBrowser();
    void addKeyboard();
    void showHostNotes();
    void factoryPresetChosen();
    void userPresetChosen();
    int indexOfUserPreset (const juce::String& name) const;
    void showModifiedMark();
    void followHostProgram();
    void addSoundToolBar();
    void showToolState();
    void showRestoredSound();

    bool testRunning = false;
    PresetBrowser presetBrowser;
    juce::String shownPresetName;
    juce::String markedName { "\n" }; // the name and mark the preset label shows (none yet)
    bool shownMark = false;

    // Keys clicked here and not yet let go, released when the window closes;
    // true while host notes are being shown, which the keyboard must not play.
    std::bitset<128> clickedKeys;
    bool showingHostNotes = false;
    const juce::Array<int> sizeChoices { 75, 100, 125, 150, 200 };
    std::vector<float> publishedSamples = std::vector<float> (4096);
    std::unique_ptr<DisplayFrames> frames; // made last, gone first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrumoraAudioProcessorEditor)
};

#pragma once

#include "AudioOutputNote.h"
#include "BasicPanel.h"
#include "BounceTile.h"
#include "DestructorPanel.h"
#include "DisplayFrames.h"
#include "EnvelopePanel.h"
#include "FooterPanel.h"
#include "KeyboardPanel.h"
#include "PitchPanel.h"
#include "PresetPanel.h"
#include "ReadoutPanel.h"
#include "SoundStepRecorder.h"
#include "SoundToolBar.h"
#include "TestPanel.h"
#include "TuningPanel.h"
#include "WindowContent.h"
#include "WindowIcon.h"
#include "look/CustomLookAndFeel.h"
#include "platform/WindowSettings.h"
#include "presets/SoundDice.h"
#include "presets/UserPresetStore.h"
#include "processor/BrumoraAudioProcessor.h"

// The plug-in window: 1200 x 730 over the background artwork, laid out as
// sections (the tuning and the sound tools in the top bar, the four groups
// of bars, the presets, the test, the wave display with its readouts, the
// keyboard and the footer), shown at the window's scale. The window keeps
// the sections in step when the sound changes as a whole, and owns its size.
class BrumoraAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    private juce::ChangeListener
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

    // Shows the window at a size in percent of its design (75 to 200).
    void showAtScale (int percent);

    // Takes what the blocks published since the last frame: the samples for
    // the wave display, the readouts, the host's notes and program, and
    // what the preset name and the tool bar show. Run at every frame.
    void readPublishedValues();

    // Members in declaration order; they are destroyed backwards, so every
    // section goes before the look-and-feel it uses.
    BrumoraAudioProcessor& audioProcessor;
    UserPresetStore& presetStore;
    WindowSettings& windowSettings;
    SoundStepRecorder soundStepRecorder { audioProcessor };
    WindowContent content;
    CustomLookAndFeel customLookAndFeel;

    TuningPanel tuning { audioProcessor };
    SoundToolBar soundToolBar;
    BasicPanel basic { audioProcessor };
    PitchPanel pitch { audioProcessor };
    EnvelopePanel envelope { audioProcessor };
    DestructorPanel destructor { audioProcessor };
    PresetPanel presets { audioProcessor, presetStore, customLookAndFeel };
    TestPanel test { audioProcessor, customLookAndFeel };
    ReadoutPanel readouts { customLookAndFeel };
    KeyboardPanel keyboard { audioProcessor };
    FooterPanel footer;
    BounceTile bounceTile { audioProcessor };
    AudioOutputNote audioOutputNote { audioProcessor }; // the Standalone's note while no sound can flow

    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    std::unique_ptr<WindowIcon> windowIcon; // the Standalone program's window only

private:
    // What the blocks published, then the wave display's frame.
    void showFrame();

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void addSoundToolBar();
    void showToolState();
    void showRestoredSound();

    SoundDice dice;
    std::unique_ptr<DisplayFrames> frames; // made last, gone first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrumoraAudioProcessorEditor)
};

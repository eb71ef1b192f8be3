#include "BrumoraAudioProcessorEditor.h"

BrumoraAudioProcessorEditor::BrumoraAudioProcessorEditor (BrumoraAudioProcessor& processor, UserPresetStore& presetFiles, WindowSettings& settings)
    : AudioProcessorEditor (processor),
      audioProcessor (processor),
      presetStore (presetFiles),
      windowSettings (settings)
{
    setLookAndFeel (&customLookAndFeel);
    setOpaque (true);
    // The content is in the window before any section is placed, so every
    // control lays itself out with the window's look.
    addAndMakeVisible (content);

    presets.onSoundLoaded = [this]
    {
        updateControlsFromParameters();
    };
    footer.onSizeChosen = [this] (int percent)
    {
        showAtScale (percent);
        windowSettings.saveDefaultScale (percent);
    };
    addSoundToolBar();
    updateControlsFromParameters();

    // Every section sits in the scaled content at its place in the design.
    // Tab visits the sections in this order (the tuning and the sound tools
    // at the top, the four groups left to right, then the presets, the test,
    // the keyboard and the size menu), and each section's controls in
    // reading order. The tool bar is a place in the order, its buttons
    // follow one another inside it.
    juce::Component* const sections[] = { &tuning, &soundToolBar, &basic, &pitch, &envelope, &destructor,
                                          &presets, &test, &readouts, &keyboard, &footer };
    int order = 0;

    for (auto* section : sections)
    {
        if (section != &readouts)
            section->setExplicitFocusOrder (++order);

        content.addAndMakeVisible (section);
    }

    for (auto* panel : std::initializer_list<WindowPanel*> { &tuning, &basic, &pitch, &envelope, &destructor, &presets, &test, &readouts, &keyboard, &footer })
        panel->setBounds (panel->getDesignArea());

    soundToolBar.setBounds (SoundToolBar::designX, SoundToolBar::designY, 330, 46);
    bounceTile.setBounds (440, 702, 440, 24);
    audioOutputNote.setBounds (220, 448, 760, 24);
    content.addAndMakeVisible (bounceTile);
    content.addChildComponent (audioOutputNote);

    // Resizable at a fixed aspect ratio, by the corner and by the host.
    setResizable (true, true);
    getConstrainer()->setFixedAspectRatio (static_cast<double> (WindowContent::designWidth) / WindowContent::designHeight);
    getConstrainer()->setSizeLimits (WindowContent::designWidth * WindowSettings::smallestScale / 100, WindowContent::designHeight * WindowSettings::smallestScale / 100,
                                     WindowContent::designWidth * WindowSettings::largestScale / 100, WindowContent::designHeight * WindowSettings::largestScale / 100);

    auto scale = audioProcessor.windowScale.load();

    if (scale == 0)
        scale = windowSettings.loadDefaultScale();

    showAtScale (scale);
    tooltipWindow = std::make_unique<juce::TooltipWindow> (&content, 600);
    tooltipWindow->setLookAndFeel (&customLookAndFeel);

    if (audioProcessor.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        windowIcon = std::make_unique<WindowIcon> (*this);

    audioProcessor.addChangeListener (this);
    frames = std::make_unique<DisplayFrames> (*this, [this]
                                              {
                                                  showFrame();
                                              });

    if (constructionSeam != nullptr)
        constructionSeam();

    // Only now do blocks publish to the window, starting from this moment.
    audioProcessor.getEditorBridge().discardSamples();
    audioProcessor.getEditorBridge().setAttached (true);
}

// Blocks stop publishing for this window before its sections go; the
// keyboard then lets go of the keys still held down on it.
BrumoraAudioProcessorEditor::~BrumoraAudioProcessorEditor()
{
    frames.reset();
    audioProcessor.detachEditor (*this);
    audioProcessor.removeChangeListener (this);
    tooltipWindow.reset();
    setLookAndFeel (nullptr);
}

// Only a rounding sliver at the window's edge is not covered by the content.
void BrumoraAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

// The content shows the design at the window's size; the wave display takes
// the artwork behind it at the same sharpness.
void BrumoraAudioProcessorEditor::resized()
{
    const auto scale = static_cast<float> (getWidth()) / static_cast<float> (WindowContent::designWidth);
    content.setScale (scale);
    readouts.scope.setBackdrop (content.backgroundFor (readouts.getScopeArea()));

    const auto percent = WindowSettings::usableScale (scale * 100.0f);
    audioProcessor.windowScale = percent;
    footer.showSize (percent);
}

void BrumoraAudioProcessorEditor::showAtScale (int percent)
{
    const auto scale = WindowSettings::usableScale (percent);
    setSize (WindowContent::designWidth * scale / 100, WindowContent::designHeight * scale / 100);
    resized();
}

void BrumoraAudioProcessorEditor::updateControlsFromParameters()
{
    tuning.showParameters();
    basic.showParameters();
    pitch.showParameters();
    envelope.showParameters();
    destructor.showParameters();
}

void BrumoraAudioProcessorEditor::readPublishedValues()
{
    readouts.readPublished (audioProcessor.getEditorBridge());
    keyboard.showHostNotes();
    presets.followHostProgram();
    presets.showModifiedMark();
    showToolState();
}

void BrumoraAudioProcessorEditor::showFrame()
{
    readPublishedValues();
    readouts.scope.advanceFrame (juce::Time::getMillisecondCounterHiRes() * 0.001);
}

// A restored project: the controls follow, and so does the preset name.
void BrumoraAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateControlsFromParameters();

    if (const auto scale = audioProcessor.windowScale.load(); scale > 0 && scale != WindowSettings::usableScale (getWidth() * 100.0 / WindowContent::designWidth))
        showAtScale (scale);

    if (const auto name = audioProcessor.getCurrentPresetName(); name.isNotEmpty())
        presets.showPresetName (name);
}

// The sound tools: the A/B switch and the copy act on the processor's slots,
// the dice on the sound, and the controls follow.
void BrumoraAudioProcessorEditor::addSoundToolBar()
{
    soundToolBar.onSwitchSlot = [this]
    {
        const BrumoraAudioProcessor::ScopedSoundStep step (audioProcessor);
        audioProcessor.getSoundSlots().switchSlots (audioProcessor.getParameters());
        updateControlsFromParameters();
        showToolState();
    };
    soundToolBar.onCopySlot = [this]
    {
        const BrumoraAudioProcessor::ScopedSoundStep step (audioProcessor);
        audioProcessor.getSoundSlots().copyCurrentToOther (audioProcessor.getParameters());
    };
    soundToolBar.onUndo = [this]
    {
        undoSoundStep();
    };
    soundToolBar.onRedo = [this]
    {
        redoSoundStep();
    };
    // A roll is heard at once, as a chosen preset is.
    soundToolBar.onRoll = [this]
    {
        audioProcessor.restartVoice();
        SoundDice::apply (audioProcessor, dice.roll());
        showRestoredSound();
    };
}

// The slot heard and which way a copy goes, and whether undo and redo have a
// step, each frame; the tool bar changes only what differs.
void BrumoraAudioProcessorEditor::showToolState()
{
    soundToolBar.showState (audioProcessor.getSoundSlots().getActive(), audioProcessor.canUndoSoundStep(), audioProcessor.canRedoSoundStep());
}

bool BrumoraAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    using Keys = juce::ModifierKeys;

    if (presets.presetNameEditor.hasKeyboardFocus (true))
        return false;

    if (key == juce::KeyPress ('z', Keys::ctrlModifier, 0))
        undoSoundStep();
    else if (key == juce::KeyPress ('z', Keys::ctrlModifier | Keys::shiftModifier, 0) || key == juce::KeyPress ('y', Keys::ctrlModifier, 0))
        redoSoundStep();
    else
        return false;

    return true;
}

void BrumoraAudioProcessorEditor::undoSoundStep()
{
    if (audioProcessor.undoSoundStep())
        showRestoredSound();
}

void BrumoraAudioProcessorEditor::redoSoundStep()
{
    if (audioProcessor.redoSoundStep())
        showRestoredSound();
}

// After an undo, a redo or a roll: the controls, the slot and the name follow.
void BrumoraAudioProcessorEditor::showRestoredSound()
{
    updateControlsFromParameters();
    showToolState();
    presets.showRestoredName();
}

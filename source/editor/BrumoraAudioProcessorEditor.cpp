#include "BrumoraAudioProcessorEditor.h"

#include "ControlTexts.h"
#include "ReadoutText.h"
#include "WindowColours.h"
#include "look/KeyFaces.h"
#include "processor/ParameterTable.h"

namespace
{
using namespace WindowColours;

constexpr int testIntervalMilliseconds = 1000;
constexpr int lowestKey = 36;
constexpr int highestKey = 96;
} // namespace

BrumoraAudioProcessorEditor::BrumoraAudioProcessorEditor (BrumoraAudioProcessor& processor, UserPresetStore& presets, WindowSettings& settings)
    : AudioProcessorEditor (processor),
      audioProcessor (processor),
      presetStore (presets),
      windowSettings (settings)
{
    setLookAndFeel (&customLookAndFeel);

    // Each label keeps the font given here; the look draws every label at
    // height 16 in the display typeface.
    for (auto* label : { &versionCaption, &versionText })
        label->setFont (juce::Font (10.0f));

    for (auto* label : { &basicTitle, &pitchTitle, &envelopeTitle })
        label->setFont (juce::Font (16.0f));

    for (auto* knob : { &subKnob, &boostKnob, &gainKnob, &speedKnob, &fadeKnob, &pitchAmountKnob, &pitchSpeedKnob,
                        &gritKnob, &attackKnob, &decayKnob, &sustainKnob, &releaseKnob, &slideKnob, &bendKnob, &velocityKnob })
        knob->caption.setFont (juce::Font (12.0f));

    for (auto* choice : { &pitchCurveChoice, &saturationChoice })
        choice->caption.setFont (juce::Font (12.0f));

    for (auto* label : { &factoryPresetsCaption, &currentPresetCaption, &userPresetsCaption, &settingsLabel, &presetsLabel, &currentPresetLabel })
        label->setFont (juce::Font (14.0f));

    addAndMakeVisible (envelopeView);

    for (auto* knob : { &attackKnob, &decayKnob, &sustainKnob, &releaseKnob })
        knob->slider.addListener (this);

    addReadouts();

    presetNameEditor.setFont (juce::Font (14.0f));
    presetNameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    presetNameEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xfffe0036));
    presetNameEditor.setColour (juce::TextEditor::highlightColourId, barTextBlack);
    presetNameEditor.setTextToShowWhenEmpty ("Type Preset Name", barTextBlack);

    setOpaque (true);

    versionCaption.setText ("Version:", juce::dontSendNotification);
    // The footer's "Version:" names the build a producer runs, as the host's
    // plug-in list and the installers do.
    versionText.setText (JucePlugin_VersionString, juce::dontSendNotification);

    for (auto* label : { &versionCaption, &versionText })
    {
        label->setJustificationType (juce::Justification::left);
        label->setColour (juce::Label::textColourId, barTextBlack);
        addAndMakeVisible (*label);
    }

    basicTitle.setText ("Basic Control 808", juce::dontSendNotification);
    pitchTitle.setText ("Pitch & Saturation", juce::dontSendNotification);
    envelopeTitle.setText ("Envelope (ADSR)", juce::dontSendNotification);

    for (auto* label : { &basicTitle, &pitchTitle, &envelopeTitle })
    {
        label->setJustificationType (juce::Justification::left);
        label->setColour (juce::Label::textColourId, titleGrey);
        addAndMakeVisible (*label);
    }

    auto& p = audioProcessor;
    addKnob (subKnob, "sub");
    addKnob (boostKnob, "boost");
    addKnob (gainKnob, "gain");
    addKnob (pitchAmountKnob, "pamt");
    addKnob (pitchSpeedKnob, "pspd");
    addKnob (gritKnob, "grit");
    addKnob (slideKnob, "slide");
    addKnob (bendKnob, "bend");
    addKnob (velocityKnob, "vel");
    addTuning (transposeKnob, "tune", "st");
    addTuning (fineTuneKnob, "fine", "ct");

    addChoice (pitchCurveChoice, "pcurv");
    addChoice (saturationChoice, "stype");

    addKnob (attackKnob, "attack");
    addKnob (decayKnob, "decay");
    addKnob (sustainKnob, "sust");
    addKnob (releaseKnob, "rel");
    addKnob (speedKnob, "speed");

    addAndMakeVisible (speedActiveButton);
    speedActiveButton.setButtonText (" ");
    // A dark outline and a blue tick stay visible on the light panel.
    speedActiveButton.setColour (juce::ToggleButton::tickColourId, accentBlue);
    speedActiveButton.setColour (juce::ToggleButton::tickDisabledColourId, captionGrey);
    speedActiveAttachment = std::make_unique<juce::ButtonParameterAttachment> (*p.speedActiveParam, speedActiveButton, nullptr);
    updateSpeedKnobEnabled();
    speedActiveButton.onClick = [this]
    {
        updateSpeedKnobEnabled();
    };

    addKnob (fadeKnob, "fade");
    addKnob (punchKnob, "punch");
    addKnob (darkKnob, "dark");
    addKnob (harmonicsKnob, "harm");
    addKnob (glideKnob, "glide");
    addKnob (crushKnob, "crush");

    for (auto* knob : { &punchKnob, &darkKnob, &harmonicsKnob, &glideKnob, &crushKnob })
        knob->caption.setFont (juce::Font());

    addTestArea();
    addPresetWidgets();
    addSoundToolBar();
    addAndMakeVisible (animatedBar);
    // The readouts below the wave display reach into its bottom edge; the
    // display paints its own artwork, so it sits behind every other control.
    addAndMakeVisible (scopeComponent);
    scopeComponent.toBack();
    addKeyboard();

    addSizeMenu();
    addAndMakeVisible (bounceTile);
    addChildComponent (audioOutputNote);

    updateControlsFromParameters();
    refreshUserPresetList();
    showPresetName (audioProcessor.getCurrentPresetName().isNotEmpty() ? audioProcessor.getCurrentPresetName() : juce::String ("DEFAULT"));

    layOutControls();

    // Every control moves into the scaled content, in the order it was added.
    for (auto* child : juce::Array<juce::Component*> (getChildren()))
        content.addChildComponent (child);

    addAndMakeVisible (content);

    // Resizable at a fixed aspect ratio, by the corner and by the host.
    setResizable (true, true);
    getConstrainer()->setFixedAspectRatio (static_cast<double> (WindowContent::designWidth) / WindowContent::designHeight);
    getConstrainer()->setSizeLimits (WindowContent::designWidth * WindowSettings::smallestScale / 100, WindowContent::designHeight * WindowSettings::smallestScale / 100,
                                     WindowContent::designWidth * WindowSettings::largestScale / 100, WindowContent::designHeight * WindowSettings::largestScale / 100);

    auto scale = audioProcessor.windowScale.load();

    if (scale == 0)
        scale = windowSettings.loadDefaultScale();

    showAtScale (scale);
    describeOtherControls();
    setFocusOrder();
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

BrumoraAudioProcessorEditor::~BrumoraAudioProcessorEditor()
{
    // Blocks stop publishing for this window; keys still held down on its
    // keyboard are let go, so none stays held in the voice.
    frames.reset();
    audioProcessor.detachEditor (*this);
    keyboardState.removeListener (this);

    for (int note = 0; note < 128; ++note)
        if (clickedKeys[static_cast<size_t> (note)])
            audioProcessor.releaseOnScreenKey (note);

    keyboardComponent.reset();

    audioProcessor.removeChangeListener (this);
    tooltipWindow.reset();
    stopTimer();

    for (auto* component : std::initializer_list<juce::Component*> { &factoryPresetBox, &userPresetBox, &frequencyValue, &frequencyCaption,
                                                                     &noteValue, &noteCaption, &rmsValue, &rmsCaption, &centsValue,
                                                                     &centsCaption, &polarityValue, &polarityCaption, &currentPresetLabel,
                                                                     &testCaption, &presetMessage })
        component->setLookAndFeel (nullptr);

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
    scopeComponent.setBackdrop (content.backgroundFor (scopeComponent.getBounds()));

    const auto percent = WindowSettings::usableScale (scale * 100.0f);
    audioProcessor.windowScale = percent;
    sizeBox.setSelectedId (sizeChoices.contains (percent) ? percent : 0, juce::dontSendNotification);

    if (! sizeChoices.contains (percent))
        sizeBox.setText (juce::String (percent) + " %", juce::dontSendNotification);
}

void BrumoraAudioProcessorEditor::showAtScale (int percent)
{
    const auto scale = WindowSettings::usableScale (percent);
    setSize (WindowContent::designWidth * scale / 100, WindowContent::designHeight * scale / 100);
    resized();
}

// What is not a parameter: the preset area, the test, the keyboard, the size
// menu and the read-only readouts; the tool bar describes its own buttons.
void BrumoraAudioProcessorEditor::describeOtherControls()
{
    using ControlTexts::describe;
    describe (speedActiveButton, ParameterTable::find ("spdOn")->title, ParameterTable::find ("spdOn")->description);

    const std::pair<juce::Component*, const char*> controls[] = {
        { &factoryPresetBox, "factoryPresets" }, { &presetNameEditor, "presetName" }, { &userPresetBox, "savedPresets" }, { &savePresetButton, "savePreset" }, { &deletePresetButton, "deletePreset" }, { &previousPresetButton, "previousPreset" }, { &nextPresetButton, "nextPreset" }, { &testButton, "test" }, { &abortButton, "stopTest" }, { keyboardComponent.get(), "keyboard" }, { &sizeBox, "windowSize" }, { &frequencyValue, "frequency" }, { &noteValue, "note" }, { &rmsValue, "level" }, { &centsValue, "cents" }, { &polarityValue, "polarity" }
    };

    for (const auto& [control, id] : controls)
        describe (*control, id);
}

// Tab and Shift+Tab visit the controls in reading order: the tuning and the
// sound tools at the top, the four groups left to right, then the presets,
// the test, the keyboard and the size menu. The tool bar is a place in the
// order, its buttons follow one another inside it.
void BrumoraAudioProcessorEditor::setFocusOrder()
{
    juce::Component* const order[] = {
        &transposeKnob.slider, &fineTuneKnob.slider, &soundToolBar,
        &subKnob.slider, &boostKnob.slider, &gainKnob.slider, &speedActiveButton, &speedKnob.slider, &fadeKnob.slider, &gritKnob.slider,
        &pitchAmountKnob.slider, &pitchSpeedKnob.slider, &slideKnob.slider, &bendKnob.slider, &velocityKnob.slider,
        &saturationChoice.box, &pitchCurveChoice.box,
        &attackKnob.slider, &decayKnob.slider, &sustainKnob.slider, &releaseKnob.slider,
        &punchKnob.slider, &darkKnob.slider, &harmonicsKnob.slider, &glideKnob.slider, &crushKnob.slider,
        &previousPresetButton, &nextPresetButton, &factoryPresetBox, &presetNameEditor, &userPresetBox, &savePresetButton, &deletePresetButton,
        &testButton, &abortButton, keyboardComponent.get(), &sizeBox
    };

    for (int i = 0; i < static_cast<int> (std::size (order)); ++i)
    {
        order[i]->setExplicitFocusOrder (i + 1);
        order[i]->setWantsKeyboardFocus (order[i] != &soundToolBar);
    }
}

// A small menu in the footer with the usual window sizes; a size chosen is
// also the default for new windows on this machine.
void BrumoraAudioProcessorEditor::addSizeMenu()
{
    for (const auto percent : sizeChoices)
        sizeBox.addItem (juce::String (percent) + " %", percent);

    sizeBox.onChange = [this]
    {
        if (const auto percent = sizeBox.getSelectedId(); percent > 0)
        {
            showAtScale (percent);
            windowSettings.saveDefaultScale (percent);
        }
    };

    sizeCaption.setText ("Size:", juce::dontSendNotification);
    sizeCaption.setFont (juce::Font (10.0f));
    sizeCaption.setJustificationType (juce::Justification::right);
    sizeCaption.setColour (juce::Label::textColourId, barTextBlack);
    addAndMakeVisible (sizeCaption);
    addAndMakeVisible (sizeBox);
}

void BrumoraAudioProcessorEditor::layOutControls()
{
    struct Placement
    {
        Knob& knob;
        juce::Rectangle<int> slider, caption;
    };

    const Placement knobs[] = {
        { subKnob, { 20, 100, 60, 125 }, { 5, 225, 90, 20 } }, // wide enough for its caption
        { boostKnob, { 90, 100, 60, 125 }, { 90, 225, 60, 20 } },
        { gainKnob, { 160, 100, 60, 125 }, { 160, 225, 60, 20 } },
        { speedKnob, { 230, 100, 60, 125 }, { 230, 225, 60, 20 } },
        { fadeKnob, { 300, 100, 60, 125 }, { 300, 225, 60, 20 } },
        { gritKnob, { 370, 100, 60, 125 }, { 370, 225, 60, 20 } },
        { pitchAmountKnob, { 16, 280, 60, 125 }, { 11, 405, 70, 20 } },
        { pitchSpeedKnob, { 82, 280, 60, 125 }, { 77, 405, 70, 20 } },
        { slideKnob, { 148, 280, 60, 125 }, { 143, 405, 70, 20 } },
        { bendKnob, { 214, 280, 60, 125 }, { 209, 405, 70, 20 } },
        { velocityKnob, { 280, 280, 60, 125 }, { 275, 405, 70, 20 } },
        { attackKnob, { 460, 280, 60, 125 }, { 460, 405, 60, 20 } },
        { decayKnob, { 532, 280, 60, 125 }, { 532, 405, 60, 20 } },
        { sustainKnob, { 608, 280, 60, 125 }, { 608, 405, 60, 20 } },
        { releaseKnob, { 680, 280, 60, 125 }, { 680, 405, 60, 20 } },
        { punchKnob, { 780, 280, 60, 125 }, { 780, 405, 60, 20 } },
        { darkKnob, { 860, 280, 60, 125 }, { 860, 405, 60, 20 } },
        { harmonicsKnob, { 940, 280, 60, 125 }, { 920, 405, 100, 20 } },
        { glideKnob, { 1020, 280, 60, 125 }, { 1020, 405, 60, 20 } },
        { crushKnob, { 1100, 280, 60, 125 }, { 1100, 405, 60, 20 } },
    };

    for (const auto& placement : knobs)
    {
        placement.knob.slider.setBounds (placement.slider);
        placement.knob.caption.setBounds (placement.caption);
    }

    // The tuning sits in the top bar, the instrument's own, over its two
    // value windows in the artwork.
    transposeKnob.caption.setBounds (610, 10, 100, 16);
    transposeKnob.slider.setBounds (615, 30, 90, 26);
    fineTuneKnob.caption.setBounds (735, 10, 100, 16);
    fineTuneKnob.slider.setBounds (740, 30, 90, 26);

    basicTitle.setBounds (20, 80, 400, 30);
    pitchTitle.setBounds (20, 260, 400, 30);
    envelopeTitle.setBounds (460, 260, 400, 30);
    speedActiveButton.setBounds (248, 85, 100, 20);
    saturationChoice.box.setBounds (346, 315, 90, 20);
    saturationChoice.caption.setBounds (341, 290, 100, 20);
    pitchCurveChoice.box.setBounds (346, 405, 90, 20);
    pitchCurveChoice.caption.setBounds (341, 380, 100, 20);
    envelopeView.setBounds (465, 90, 270, 160);

    settingsLabel.setBounds (760, 82, 100, 20);
    currentPresetCaption.setBounds (760, 100, 150, 20);
    currentPresetLabel.setBounds (760, 110, 106, 40);
    previousPresetButton.setBounds (KeyFaces::previousPreset);
    nextPresetButton.setBounds (KeyFaces::nextPreset);
    soundToolBar.setBounds (SoundToolBar::designX, SoundToolBar::designY, 330, 46);
    testButton.setBounds (910, 100, 130, 40);
    abortButton.setBounds (1047, 100, 130, 40);
    testCaption.setBounds (910, 147, 267, 12);
    presetsLabel.setBounds (760, 138, 100, 40);
    animatedBar.setBounds (760, 145, 420, 1);
    factoryPresetsCaption.setBounds (760, 160, 130, 25);
    factoryPresetBox.setBounds (765, 188, 130, 25);
    userPresetsCaption.setBounds (910, 162, 120, 25);
    presetNameEditor.setBounds (910, 188, 130, 25);
    userPresetBox.setBounds (910, 218, 130, 25);
    savePresetButton.setBounds (1047, 186, 130, 30);
    deletePresetButton.setBounds (1047, 216, 130, 30);
    presetMessage.setBounds (760, 245, 420, 14);

    frequencyValue.setBounds (95, 560, 100, 25);
    frequencyCaption.setBounds (15, 560, 100, 25);
    noteValue.setBounds (325, 565, 100, 15);
    noteCaption.setBounds (245, 565, 100, 15);
    rmsValue.setBounds (565, 565, 100, 15);
    rmsCaption.setBounds (485, 565, 100, 15);
    centsValue.setBounds (805, 565, 100, 15);
    centsCaption.setBounds (725, 565, 100, 15);
    polarityValue.setBounds (1045, 565, 100, 15);
    polarityCaption.setBounds (965, 565, 100, 15);

    scopeComponent.setBounds (20, 440, 1160, 130);

    if (keyboardComponent != nullptr)
        keyboardComponent->setBounds (20, 590, 1160, 100);

    versionCaption.setBounds (15, 699, 400, 30);
    versionText.setBounds (85, 699, 400, 30);
    sizeCaption.setBounds (930, 704, 50, 20);
    sizeBox.setBounds (985, 704, 85, 20);
    bounceTile.setBounds (440, 702, 440, 24);
    audioOutputNote.setBounds (220, 448, 760, 24);
}

void BrumoraAudioProcessorEditor::setupKnob (juce::Slider& slider, juce::Label& caption, const juce::String& captionText)
{
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00000000));
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    slider.setColour (juce::Slider::textBoxTextColourId, lightGrey);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 20);
    addAndMakeVisible (slider);

    caption.setText (captionText, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (caption);
}

// Every caption is dark grey: the look's own light label colour would vanish
// on the light panels. Captions come from the parameter table.
void BrumoraAudioProcessorEditor::addKnob (Knob& knob, const char* parameterId)
{
    const auto& entry = *ParameterTable::find (parameterId);
    setupKnob (knob.slider, knob.caption, entry.caption);
    knob.caption.setColour (juce::Label::textColourId, captionGrey);
    ControlTexts::describe (knob.slider, entry.title, entry.description);
    knob.slider.setWantsKeyboardFocus (true);

    knob.attachment = std::make_unique<juce::SliderParameterAttachment> (*audioProcessor.findParameter (parameterId), knob.slider, nullptr);
}

// A tuning control is a value window: its text is the value with its unit,
// signed; dragging up or down, the mouse wheel or the arrow keys move it a
// step at a time, and a double-click returns it to 0.
void BrumoraAudioProcessorEditor::addTuning (Knob& knob, const char* parameterId, const juce::String& unit)
{
    addKnob (knob, parameterId);
    knob.slider.setSliderStyle (juce::Slider::LinearBarVertical);
    knob.slider.setVelocityBasedMode (true);
    knob.slider.setVelocityModeParameters (0.4, 1, 0.0, false);
    knob.slider.setDoubleClickReturnValue (true, 0.0);
    knob.slider.setColour (juce::Slider::textBoxTextColourId, accentBlue);
    knob.slider.textFromValueFunction = [unit] (double value)
    {
        const auto steps = juce::roundToInt (value);
        return (steps > 0 ? "+" : "") + juce::String (steps) + " " + unit;
    };
    knob.slider.valueFromTextFunction = [] (const juce::String& text)
    {
        return static_cast<double> (text.trim().getIntValue());
    };
    knob.slider.updateText();

    knob.caption.setFont (juce::Font (11.0f));
    knob.caption.setColour (juce::Label::textColourId, lightGrey);
}

// Items exist before the attachment, so an item's ID is its choice index + 1.
void BrumoraAudioProcessorEditor::addChoice (Choice& choice, const char* parameterId)
{
    const auto& entry = *ParameterTable::find (parameterId);
    choice.box.addItemList (ParameterTable::choicesOf (entry), 1);
    ControlTexts::describe (choice.box, entry.title, entry.description);
    addAndMakeVisible (choice.box);
    choice.caption.setText (entry.caption, juce::dontSendNotification);
    choice.caption.setJustificationType (juce::Justification::centred);
    choice.caption.setColour (juce::Label::textColourId, captionGrey);
    addAndMakeVisible (choice.caption);
    choice.attachment = std::make_unique<juce::ComboBoxParameterAttachment> (*audioProcessor.findParameter (parameterId), choice.box, nullptr);
}

void BrumoraAudioProcessorEditor::addReadouts()
{
    struct Readout
    {
        juce::Label& label;
        const char* text;
        float fontHeight;
        juce::uint32 colour;
    };

    const Readout readouts[] = {
        { frequencyValue, "00.0", 25.0f, 0xff00a5fb },
        { frequencyCaption, "Freq [ Hz ] :", 15.0f, 0xff262626 },
        { noteValue, "---", 15.0f, 0xffb2b2b2 },
        { noteCaption, "Note:", 15.0f, 0xff262626 },
        { rmsValue, "00.0", 15.0f, 0xffb2b2b2 },
        { rmsCaption, "RMS [ dB ]:", 15.0f, 0xff262626 },
        { centsValue, "+ 00.0 c", 15.0f, 0xffb2b2b2 },
        { centsCaption, "Pitch [ c ]:", 15.0f, 0xff262626 },
        { polarityValue, "+", 15.0f, 0xffb2b2b2 },
        { polarityCaption, "Polarity:", 15.0f, 0xff262626 },
    };

    for (const auto& readout : readouts)
    {
        readout.label.setText (readout.text, juce::dontSendNotification);
        readout.label.setFont (juce::Font (readout.fontHeight));
        readout.label.setColour (juce::Label::textColourId, juce::Colour (readout.colour));
        readout.label.setJustificationType (juce::Justification::left);
        readout.label.setLookAndFeel (&customLookAndFeel);
        addAndMakeVisible (readout.label);
    }
}

void BrumoraAudioProcessorEditor::addTestArea()
{
    testButton.setButtonText ("TEST 808");
    abortButton.setButtonText ("ABORT TEST");
    testButton.onClick = [this]
    {
        startTest();
    };
    abortButton.onClick = [this]
    {
        stopTest();
    };
    addAndMakeVisible (testButton);
    addAndMakeVisible (abortButton);

    // A small hint under the test buttons, drawn at its own small size rather
    // than the window's fixed label height.
    testCaption.setText ("808 hit on the last key, C1 at first", juce::dontSendNotification);
    testCaption.setFont (customLookAndFeel.displayFont (10.0f));
    testCaption.setJustificationType (juce::Justification::centred);
    testCaption.setColour (juce::Label::textColourId, titleGrey);
    testCaption.setBorderSize ({});
    testCaption.setLookAndFeel (&smallCaptionLookAndFeel);
    addAndMakeVisible (testCaption);
}

// Five octaves, C1 to C6 in host notes (each key plays what the same host
// note plays), whose white keys fill the keyboard's width exactly.
void BrumoraAudioProcessorEditor::addKeyboard()
{
    int whiteKeys = 0;

    for (int note = lowestKey; note <= highestKey; ++note)
        if (! juce::MidiMessage::isMidiNoteBlack (note))
            ++whiteKeys;

    keyboardComponent = std::make_unique<RoundedMidiKeyboardComponent> (keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard);
    keyboardComponent->setAvailableRange (lowestKey, highestKey);
    keyboardComponent->setLowestVisibleKey (lowestKey);
    keyboardComponent->setKeyWidth (1160.0f / static_cast<float> (whiteKeys));
    keyboardComponent->setScrollButtonsVisible (false);
    // Reached with Tab, where its keys play; a click on a key leaves the
    // keyboard focus where it was, so the host keeps its shortcuts.
    keyboardComponent->setWantsKeyboardFocus (true);
    keyboardComponent->setMouseClickGrabsKeyboardFocus (false);
    keyboardComponent->setOpaque (true);
    keyboardComponent->setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, accentBlue);
    keyboardComponent->setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, accentBlue);
    keyboardComponent->setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xff181818));
    keyboardComponent->setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xff000000));
    keyboardComponent->setBounds (20, 590, 1160, 100);
    addAndMakeVisible (*keyboardComponent);

    keyboardState.addListener (this);
}

void BrumoraAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &attackKnob.slider || slider == &decayKnob.slider || slider == &sustainKnob.slider || slider == &releaseKnob.slider)
        updateEnvelopeView();
}

void BrumoraAudioProcessorEditor::updateEnvelopeView()
{
    envelopeView.setADSR (static_cast<float> (attackKnob.slider.getValue()),
                          static_cast<float> (decayKnob.slider.getValue()),
                          static_cast<float> (sustainKnob.slider.getValue()),
                          static_cast<float> (releaseKnob.slider.getValue()));
}

void BrumoraAudioProcessorEditor::updateSpeedKnobEnabled()
{
    const auto on = audioProcessor.speedActiveParam->get();
    speedKnob.slider.setEnabled (on);
    speedKnob.caption.setAlpha (on ? 1.0f : 0.5f);
}

void BrumoraAudioProcessorEditor::updateControlsFromParameters()
{
    auto& p = audioProcessor;
    const auto show = [] (Knob& knob, const juce::AudioParameterFloat* parameter)
    {
        knob.slider.setValue (parameter->get(), juce::dontSendNotification);
    };

    show (subKnob, p.subParam);
    show (boostKnob, p.boostParam);
    show (gainKnob, p.gainParam);
    show (pitchAmountKnob, p.pitchAmountParam);
    show (pitchSpeedKnob, p.pitchSpeedParam);
    pitchCurveChoice.box.setSelectedId (p.pitchCurveParam->getIndex() + 1, juce::dontSendNotification);
    saturationChoice.box.setSelectedId (p.saturationTypeParam->getIndex() + 1, juce::dontSendNotification);
    show (attackKnob, p.attackParam);
    show (decayKnob, p.decayParam);
    show (sustainKnob, p.sustainParam);
    show (releaseKnob, p.releaseParam);
    show (fadeKnob, p.fadeParam);
    show (speedKnob, p.speedParam);
    speedActiveButton.setToggleState (p.speedActiveParam->get(), juce::dontSendNotification);
    updateSpeedKnobEnabled();
    show (punchKnob, p.punchParam);
    show (harmonicsKnob, p.harmonicsParam);
    show (darkKnob, p.darkParam);
    show (crushKnob, p.crushParam);
    show (glideKnob, p.glideParam);
    show (gritKnob, p.gritParam);
    show (slideKnob, p.slideParam);
    show (bendKnob, p.bendRangeParam);
    show (velocityKnob, p.velocityParam);
    show (transposeKnob, p.transposeParam);
    show (fineTuneKnob, p.fineTuneParam);
    updateEnvelopeView();
}

void BrumoraAudioProcessorEditor::readPublishedValues()
{
    auto& bridge = audioProcessor.getEditorBridge();

    for (int read; (read = bridge.readSamples (publishedSamples.data(), static_cast<int> (publishedSamples.size()))) > 0;)
        scopeComponent.pushSamples (publishedSamples.data(), read);

    showHostNotes();
    followHostProgram();
    showModifiedMark();
    showToolState();

    if (! bridge.takeNewReadouts())
        return;

    const auto readouts = bridge.getReadouts();
    setFrequencyDisplay (readouts.frequency);
    setNoteDisplay (readouts.note);
    setRmsDisplay (readouts.levelDb);
    setCentsDisplay (readouts.cents);
    setPolarityDisplay (readouts.positive);
}

void BrumoraAudioProcessorEditor::showFrame()
{
    readPublishedValues();
    scopeComponent.advanceFrame (juce::Time::getMillisecondCounterHiRes() * 0.001);
}

// A restored project: the controls follow, and so does the preset name.
void BrumoraAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateControlsFromParameters();

    if (const auto scale = audioProcessor.windowScale.load(); scale > 0 && scale != WindowSettings::usableScale (getWidth() * 100.0 / WindowContent::designWidth))
        showAtScale (scale);

    if (const auto name = audioProcessor.getCurrentPresetName(); name.isNotEmpty())
        showPresetName (name);
}

void BrumoraAudioProcessorEditor::setFrequencyDisplay (float frequency)
{
    frequencyValue.setText (ReadoutText::decimal (frequency), juce::dontSendNotification);
}

void BrumoraAudioProcessorEditor::setNoteDisplay (int noteNumber)
{
    noteValue.setText (ReadoutText::note (noteNumber), juce::dontSendNotification);
}

void BrumoraAudioProcessorEditor::setRmsDisplay (float levelDb)
{
    rmsValue.setText (ReadoutText::decimal (levelDb), juce::dontSendNotification);
}

void BrumoraAudioProcessorEditor::setCentsDisplay (float cents)
{
    centsValue.setText (ReadoutText::cents (cents), juce::dontSendNotification);
}

void BrumoraAudioProcessorEditor::setPolarityDisplay (bool positive)
{
    polarityValue.setText (ReadoutText::polarity (positive), juce::dontSendNotification);
}

void BrumoraAudioProcessorEditor::showPresetName (const juce::String& name)
{
    shownPresetName = name;
    showModifiedMark();
    audioProcessor.setDisplayedPresetName (name);
}

void BrumoraAudioProcessorEditor::startTest()
{
    if (! animatedBar.isRunning())
        animatedBar.startAnimation();

    if (testRunning)
        return;

    // The first note sounds on the press, then one every interval.
    audioProcessor.restartVoice();
    startTimer (testIntervalMilliseconds);
    testButton.setButtonText ("IN PROCESS");
    testButton.setColour (juce::TextButton::textColourOffId, accentBlue);
    testRunning = true;
}

void BrumoraAudioProcessorEditor::stopTest()
{
    if (animatedBar.isRunning())
        animatedBar.stopAnimation();

    stopTimer();
    testRunning = false;
    testButton.setButtonText ("TEST 808");
    testButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff6b6b6b));
}

void BrumoraAudioProcessorEditor::timerCallback()
{
    audioProcessor.restartVoice();
}

// A key clicked on the on-screen keyboard plays like a host note, at the
// click's velocity, and becomes the note the test repeats once it sounds.
void BrumoraAudioProcessorEditor::handleNoteOn (juce::MidiKeyboardState*, int, int midiNoteNumber, float velocity)
{
    if (showingHostNotes)
        return;

    clickedKeys.set (static_cast<size_t> (midiNoteNumber & 0x7f));
    audioProcessor.pressOnScreenKey (midiNoteNumber, velocity);
}

void BrumoraAudioProcessorEditor::handleNoteOff (juce::MidiKeyboardState*, int, int midiNoteNumber, float)
{
    if (showingHostNotes)
        return;

    clickedKeys.reset (static_cast<size_t> (midiNoteNumber & 0x7f));
    audioProcessor.releaseOnScreenKey (midiNoteNumber);
}

// The host's notes light the keys where they sound; panic lets go of every
// key the host held. Keys clicked here stay as they are.
void BrumoraAudioProcessorEditor::showHostNotes()
{
    const juce::ScopedValueSetter<bool> showing (showingHostNotes, true);

    audioProcessor.takeHostNotes ([this] (const NoteQueue::Message& message)
                                  {
                                      const auto status = message.bytes[0] & 0xf0;
                                      const auto channel = (message.bytes[0] & 0x0f) + 1;
                                      const auto note = static_cast<int> (message.bytes[1]);

                                      if (status == 0x90 && message.bytes[2] > 0)
                                          keyboardState.noteOn (channel, note, static_cast<float> (message.bytes[2]) / 127.0f);
                                      else if (status == 0x80 || status == 0x90)
                                          keyboardState.noteOff (channel, note, 0.0f);
                                      else
                                          for (int key = 0; key < 128; ++key)
                                              if (! clickedKeys[static_cast<size_t> (key)])
                                                  for (int c = 1; c <= 16; ++c)
                                                      keyboardState.noteOff (c, key, 0.0f);
                                  });
}

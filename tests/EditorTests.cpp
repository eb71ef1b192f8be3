#include "AudioMeasures.h"
#include "EditorSupport.h"
#include "ProcessorHarness.h"
#include "TestSupport.h"
#include "editor/BrumoraAudioProcessorEditor.h"
#include "editor/ReadoutText.h"
#include "editor/WindowIcon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
using TestSupport::runPostedCalls;

using AudioMeasures::frequency;
using AudioMeasures::rms;
using EditorSupport::openEditor;

juce::MemoryBlock stateBlock (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xmlText), block);
    return block;
}
} // namespace

// Every control is laid out with the window's look when the window opens: a
// control laid out before its section reached the window would keep the
// framework's own proportions (a bar's track starting lower) until resized.
TEST (Editor, ControlsAreLaidOutWithTheWindowsLook)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    int checked = 0;

    std::function<void (juce::Component&)> check = [&] (juce::Component& component)
    {
        for (auto* child : component.getChildren())
        {
            if (dynamic_cast<juce::Slider*> (child) != nullptr && child->isVisible())
            {
                const auto before = child->createComponentSnapshot (child->getLocalBounds());
                child->resized();
                const auto after = child->createComponentSnapshot (child->getLocalBounds());
                juce::Image::BitmapData a (before, juce::Image::BitmapData::readOnly), b (after, juce::Image::BitmapData::readOnly);
                bool same = true;

                for (int y = 0; y < before.getHeight() && same; ++y)
                    same = std::memcmp (a.getLinePointer (y), b.getLinePointer (y), static_cast<size_t> (before.getWidth() * a.pixelStride)) == 0;

                EXPECT_TRUE (same) << child->getTitle();
                ++checked;
            }

            check (*child);
        }
    };

    check (editor->content);
    EXPECT_EQ (checked, 22) << "twenty bars and two tuning windows";
}

// A window opened after automation or a restored project shows those values.
TEST (Editor, OpensShowingTheParameterValues)
{
    ProcessorHarness harness;
    harness.set ("sub", 2.5f);
    harness.set ("pcurv", 1.0f);
    harness.set ("stype", 2.0f);
    harness.set ("spdOn", 1.0f);
    harness.set ("attack", 0.3f);
    harness.set ("sust", 0.5f);
    harness.set ("crush", 0.75f);

    auto editor = openEditor (harness.processor);
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1200);
    EXPECT_EQ (editor->getHeight(), 730);
    EXPECT_TRUE (editor->isResizable());

    EXPECT_DOUBLE_EQ (editor->basic.sub.slider.getValue(), 2.5);
    EXPECT_DOUBLE_EQ (editor->destructor.crush.slider.getValue(), 0.75);
    EXPECT_EQ (editor->pitch.pitchCurve.box.getSelectedId(), 2);
    EXPECT_EQ (editor->pitch.saturation.box.getSelectedId(), 3);
    EXPECT_TRUE (editor->basic.speedActiveButton.getToggleState());
    EXPECT_TRUE (editor->basic.speed.slider.isEnabled());

    EnvelopeVisualizerComponent expected;
    expected.setSize (270, 160);
    expected.setADSR (0.3f, 0.25f, 0.5f, 0.3f);
    EXPECT_FLOAT_EQ (editor->envelope.view.getCorners().attackX, expected.getCorners().attackX);
    EXPECT_FLOAT_EQ (editor->envelope.view.getCorners().sustainY, expected.getCorners().sustainY);

    // Choosing in a box drives the parameter.
    editor->pitch.saturation.box.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (harness.processor.saturationTypeParam->getIndex(), 1);
}

TEST (Editor, SpeedSliderFollowsItsSwitch)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);

    EXPECT_FALSE (editor->basic.speed.slider.isEnabled());
    EXPECT_NEAR (editor->basic.speed.caption.getAlpha(), 0.5f, 0.01f);

    editor->basic.speedActiveButton.setToggleState (true, juce::sendNotificationSync);
    editor->basic.speedActiveButton.onClick();
    EXPECT_TRUE (*harness.processor.speedActiveParam);
    EXPECT_TRUE (editor->basic.speed.slider.isEnabled());
    EXPECT_FLOAT_EQ (editor->basic.speed.caption.getAlpha(), 1.0f);
}

TEST (Editor, EnvelopePictureFollowsOnlyTheEnvelopeSliders)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    const auto before = editor->envelope.view.getCorners();

    editor->basic.sub.slider.setValue (3.0, juce::sendNotificationSync);
    editor->destructor.crush.slider.setValue (0.5, juce::sendNotificationSync);
    EXPECT_EQ (editor->envelope.view.getCorners().attackX, before.attackX);

    editor->envelope.attack.slider.setValue (0.4, juce::sendNotificationSync);
    EXPECT_GT (editor->envelope.view.getCorners().attackX, before.attackX);

    // Automation reaches the picture through the slider.
    harness.set ("sust", 0.0f);
    EXPECT_FLOAT_EQ (editor->envelope.view.getCorners().sustainY, 150.0f);
}

TEST (Editor, ReadoutTexts)
{
    struct Case
    {
        juce::String actual, expected;
    };

    const Case cases[] = {
        { ReadoutText::decimal (55.0f), "55.0" },
        { ReadoutText::decimal (32.7032f), "32.7" },
        { ReadoutText::decimal (-6.02f), "-6.0" },
        { ReadoutText::decimal (-120.0f), "-120.0" },
        { ReadoutText::cents (0.0f), "+ 0.0 c" },
        { ReadoutText::cents (-1200.0f), "- 1200.0 c" },
        { ReadoutText::cents (12.34f), "+ 12.3 c" },
        { ReadoutText::note (60), "C3" },
        { ReadoutText::note (36), "C1" },
        { ReadoutText::note (0), "C-2" },
        { ReadoutText::note (127), "G8" },
        { ReadoutText::note (61), "C#3" },
        { ReadoutText::note (-1), "" },
        { ReadoutText::note (128), "" },
        { ReadoutText::polarity (true), "+" },
        { ReadoutText::polarity (false), "-" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected);

    // The hand-written decimal equals the framework's formatting everywhere
    // a readout goes, ties and signs included.
    juce::Random random (7);

    for (int i = 0; i < 200000; ++i)
    {
        const auto value = i < 4000 ? static_cast<float> (i - 2000) * 0.05f : (random.nextFloat() - 0.5f) * std::pow (10.0f, random.nextFloat() * 8.0f);
        ASSERT_EQ (ReadoutText::decimal (value), juce::String (value, 1)) << value;
    }

    for (const auto value : { 0.0f, -0.0f, -0.04f, 0.25f, 0.35f, 2.25f, -2.75f, 999999.95f, 1.0e9f, -3.0e12f, std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN() })
        EXPECT_EQ (ReadoutText::decimal (value), juce::String (value, 1)) << value;
}

// Every block played with the window open updates the readouts.
TEST (Editor, ReadoutsShowThePlayedNote)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    EXPECT_EQ (editor->readouts.frequencyValue.getText(), "00.0");
    EXPECT_EQ (editor->readouts.noteValue.getText(), "---");

    harness.render (2048, { { 0, true, 36 } });
    editor->readPublishedValues(); // what the display's timer does every frame

    EXPECT_EQ (editor->readouts.frequencyValue.getText(), "32.7");
    EXPECT_EQ (editor->readouts.noteValue.getText(), "C1") << "the host's name for its note 36";
    EXPECT_EQ (editor->readouts.centsValue.getText(), "- 3600.0 c");
    EXPECT_GT (editor->readouts.rmsValue.getText().getFloatValue(), -40.0f);
    EXPECT_GT (editor->readouts.scope.getLevel(), 0.0f);

    // The readouts show the latest block, and a closed window gets nothing.
    harness.render (512, { { 0, true, 48 } });
    editor->readPublishedValues();
    EXPECT_EQ (editor->readouts.noteValue.getText(), "C2");
    editor.reset();
    EXPECT_FALSE (harness.processor.getEditorBridge().isAttached());
}

TEST (Editor, TestButtonStartsAndStopsTheRepeatingNote)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);

    editor->test.testButton.onClick();
    EXPECT_TRUE (editor->test.isTestRunning());
    EXPECT_TRUE (editor->test.animatedBar.isRunning());
    EXPECT_EQ (editor->test.testButton.getButtonText(), "IN PROCESS");
    EXPECT_EQ (editor->test.testButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff00a8ff));

    editor->test.testButton.onClick();
    EXPECT_TRUE (editor->test.isTestRunning());

    editor->test.abortButton.onClick();
    EXPECT_FALSE (editor->test.isTestRunning());
    EXPECT_FALSE (editor->test.animatedBar.isRunning());
    EXPECT_EQ (editor->test.testButton.getButtonText(), "TEST 808");
    EXPECT_EQ (editor->test.testButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff6b6b6b));
}

namespace
{
// Strikes in a render: each struck note's fade passes through one silent
// sample, counted from the first sound on.
int countStrikes (const std::vector<float>& out)
{
    const auto first = std::find_if (out.begin(), out.end(), [] (float s)
                                     {
                                         return s != 0.0f;
                                     });
    return static_cast<int> (std::count (first, out.end(), 0.0f));
}
} // namespace

// A key clicked on the on-screen keyboard strikes once, at the click's
// velocity, and becomes the note the test repeats; a key clicked while
// another is held slides like a host note; a key still held when the window
// closes is let go, so a later host note over it strikes.
TEST (Editor, OnScreenKeysPlayLikeHostNotes)
{
    ProcessorHarness harness;
    harness.set ("vel", 1.0f);
    harness.set ("slide", 0.1f);
    harness.set ("pamt", 0.0f);
    harness.processor.seedRandomGenerators (2);
    auto editor = openEditor (harness.processor);

    editor->keyboard.state.noteOn (1, 36, 0.5f);
    const auto soft = harness.render (4800);
    EXPECT_EQ (countStrikes (soft), 1);
    EXPECT_EQ (harness.processor.lastNoteNumber, 60);
    EXPECT_FALSE (harness.processor.testNoteRequested);

    ProcessorHarness full;
    full.processor.seedRandomGenerators (2);
    const auto loud = full.render (4800, { { 0, true, 36, 127 } });
    EXPECT_NEAR (rms (soft, 48000.0, 0.01, 0.1) / rms (loud, 48000.0, 0.01, 0.1), 64.0 / 127.0, 0.01) << "velocity 64 of 127";

    editor->keyboard.state.noteOn (1, 43, 1.0f);
    const auto slid = harness.render (9600);
    EXPECT_EQ (std::count (slid.begin(), slid.end(), 0.0f), 0) << "a legato key does not strike";
    EXPECT_NEAR (frequency (slid, 48000.0, 0.1, 0.2), VoiceEngine::noteFrequency (67), 0.5);
    EXPECT_EQ (harness.processor.lastNoteNumber, 67);

    editor.reset();
    const auto after = harness.render (4800, { { 100, true, 50 } });
    EXPECT_EQ (std::count (after.begin(), after.end(), 0.0f), 1) << "keys held on the closed window are let go";
}
// The tuning's value windows show the settings with their units and set
// them; the frequency readout shows the tuned note.
TEST (Editor, TuningWindowsShowAndSetTheTuning)
{
    ProcessorHarness harness;
    harness.set ("tune", 7.0f);
    harness.set ("fine", -25.0f);
    auto editor = openEditor (harness.processor);

    EXPECT_EQ (editor->tuning.transpose.slider.getTextFromValue (editor->tuning.transpose.slider.getValue()), "+7 st");
    EXPECT_EQ (editor->tuning.fineTune.slider.getTextFromValue (editor->tuning.fineTune.slider.getValue()), "-25 ct");
    EXPECT_EQ (editor->tuning.transpose.slider.getTitle(), "Transpose");

    editor->tuning.fineTune.slider.setValue (10.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (harness.processor.fineTuneParam->get(), 10.0f);
    editor->tuning.transpose.slider.setValue (editor->tuning.transpose.slider.getValueFromText ("-12 st"), juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (harness.processor.transposeParam->get(), -12.0f);

    harness.render (4800, { { 0, true, 48 } });
    TestSupport::runMessageLoopFor (100);
    EXPECT_EQ (editor->readouts.frequencyValue.getText(), juce::String (65.406 * std::pow (2.0, -11.9 / 12.0), 1));
}

// The host's notes light the keys of the same numbers (the keys that play
// what those notes play), as the window hears of them; all notes off lets go of them, not of a key
// still held with the mouse.
TEST (Editor, KeyboardShowsTheHostsNotes)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    editor->keyboard.state.noteOn (1, 50, 1.0f);

    harness.render (512, { { 10, true, 40 }, { 20, true, 43 }, { 300, false, 43 } });
    TestSupport::runMessageLoopFor (100);
    EXPECT_TRUE (editor->keyboard.state.isNoteOn (1, 40));
    EXPECT_FALSE (editor->keyboard.state.isNoteOn (1, 43));

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer panic;
    panic.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    harness.processor.processBlock (buffer, panic);
    TestSupport::runMessageLoopFor (100);
    EXPECT_FALSE (editor->keyboard.state.isNoteOn (1, 40));
    EXPECT_TRUE (editor->keyboard.state.isNoteOn (1, 50));
}

// One name for one key: after a host note the Note readout, the lit key's
// label, the bounce tile's key and its file name all call it the same, in
// the renderer's names (note 60 is C3, so note 36 is C1).
TEST (Editor, OneKeyHasOneNameEverywhere)
{
    struct Case
    {
        int hostNote;
        const char* name;
    };

    const Case cases[] = { { 36, "C1" }, { 41, "F1" }, { 43, "G1" }, { 48, "C2" }, { 60, "C3" } };

    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        harness.render (512, { { 0, true, c.hostNote } });
        editor->readPublishedValues();
        TestSupport::runMessageLoopFor (50);

        EXPECT_EQ (editor->readouts.noteValue.getText(), c.name);
        EXPECT_EQ (ReadoutText::note (c.hostNote), c.name);
        EXPECT_TRUE (editor->keyboard.state.isNoteOn (1, c.hostNote)) << "the key lit is the key played";

        if (juce::MidiMessage::getMidiNoteName (c.hostNote, false, false, 3) == "C")
        {
            EXPECT_EQ (editor->keyboard.keys.getWhiteNoteText (c.hostNote), c.name);
        }

        EXPECT_EQ (editor->bounceTile.getNoteToBounce(), c.hostNote);
        BounceEngine::Request request;
        request.soundName = "Mine";
        request.note = editor->bounceTile.getNoteToBounce();
        EXPECT_TRUE (BounceTile::fileNameFor (request).startsWith (juce::String ("Mine - ") + c.name + ".")) << BounceTile::fileNameFor (request);

        harness.render (512, { { 0, false, c.hostNote } });
        TestSupport::runMessageLoopFor (50);
    }
}

// Host notes play at their own sample position whether or not the window is
// open: the window never turns them into early test notes.
TEST (Editor, HostNotesSoundTheSameWithTheWindowOpen)
{
    const std::vector<NoteEvent> song { { 300, true, 36 }, { 5000, true, 43 }, { 5100, false, 36 }, { 9000, true, 40 } };

    ProcessorHarness without;
    without.processor.seedRandomGenerators (9);
    const auto reference = without.render (12000, song);

    ProcessorHarness with;
    with.processor.seedRandomGenerators (9);
    auto editor = openEditor (with.processor);
    EXPECT_EQ (with.render (12000, song), reference);
    EXPECT_FALSE (with.processor.testNoteRequested);
}

TEST (Editor, OpeningAndClosingLeavesNoListenerBehind)
{
    ProcessorHarness harness;

    for (int i = 0; i < 50; ++i)
        openEditor (harness.processor).reset();

    harness.render (512);
    EXPECT_FALSE (harness.processor.testNoteRequested);
    EXPECT_EQ (harness.processor.lastNoteNumber, 36 + BrumoraAudioProcessor::hostNoteRaise) << "still the C1 before any note";
    EXPECT_EQ (harness.processor.getActiveEditor(), nullptr);
}

// The state carries the name the window shows; a restore updates an open
// window later, on the message thread, and never one that has closed.
TEST (Editor, ProjectStateFollowsTheWindow)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    editor->presets.showPresetName ("Night Drive");

    juce::MemoryBlock block;
    harness.processor.getStateInformation (block);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Night Drive");
    EXPECT_EQ (harness.processor.getCurrentPresetName(), "Night Drive");

    const auto restored = stateBlock (R"(<BrumoraState sub="3" presetName="Sub Quake"/>)");
    harness.processor.setStateInformation (restored.getData(), static_cast<int> (restored.getSize()));
    EXPECT_EQ (editor->presets.currentPresetLabel.getText(), "Night Drive") << "not changed synchronously";
    runPostedCalls();
    EXPECT_EQ (editor->presets.currentPresetLabel.getText(), "Sub Quake");
    EXPECT_DOUBLE_EQ (editor->basic.sub.slider.getValue(), 3.0);

    // A nameless state keeps the label.
    const auto nameless = stateBlock (R"(<BrumoraState/>)");
    harness.processor.setStateInformation (nameless.getData(), static_cast<int> (nameless.getSize()));
    runPostedCalls();
    EXPECT_EQ (editor->presets.currentPresetLabel.getText(), "Sub Quake");

    harness.processor.setStateInformation (restored.getData(), static_cast<int> (restored.getSize()));
    editor.reset();
    runPostedCalls();

    // Without a window the name is not written.
    harness.processor.getStateInformation (block);
    EXPECT_FALSE (juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()))->hasAttribute ("presetName"));

    // A reopened window shows the restored name.
    EXPECT_EQ (openEditor (harness.processor)->presets.currentPresetLabel.getText(), "Sub Quake");
}

// The whole window rendered in-process, for a developer to look at: the
// note playing, the test running, slot B heard and the switch to it ready to
// be undone, at 100 % and 200 %.
TEST (Editor, RendersTheWholeWindow)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    TestSupport::click (editor->soundToolBar.slotButton);
    harness.set ("spdOn", 1.0f);
    editor->updateControlsFromParameters();
    harness.render (4800, { { 0, true, 36 } });
    editor->readPublishedValues();
    editor->test.testButton.onClick();
    ASSERT_EQ (editor->soundToolBar.slotButton.getButtonText(), "B");
    ASSERT_TRUE (editor->soundToolBar.undoButton.isEnabled()) << "the switch is a step to take back";

    const auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_EQ (picture.getWidth(), 1200);
    EXPECT_EQ (picture.getHeight(), 730);
    TestSupport::savePicture (picture, "editor");

    // The sound tools and the preset area, for the manual's section on them.
    editor->showAtScale (200);
    TestSupport::savePicture (editor->createComponentSnapshot (editor->getLocalBounds()), "editor-in-use-200");
    TestSupport::savePicture (editor->createComponentSnapshot ({ 1460, 0, 920, 500 }), "sound-tools");
}

// The wave display shows what the host hears. When no blocks come (the host
// stopped calling, or prepared again in the middle of a note) it falls to the
// flat line of a fresh window; bypassed, it stays flat and reads -120 dB.
TEST (Editor, WaveDisplayRestsWhenNoSoundComes)
{
    const auto scopeArea = [] (BrumoraAudioProcessorEditor& editor)
    {
        return editor.readouts.scope.createComponentSnapshot (editor.readouts.scope.getLocalBounds());
    };

    const auto samePixels = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return a.getBounds() == b.getBounds();
    };

    ProcessorHarness fresh;
    const auto atRest = scopeArea (*openEditor (fresh.processor));

    struct Case
    {
        const char* name;
        std::function<void (ProcessorHarness&)> afterTheNote;
    };

    const Case cases[] = {
        { "host-stopped", [] (ProcessorHarness&) {} },
        { "prepared-mid-note", [] (ProcessorHarness& h)
          {
              h.processor.prepareToPlay (48000.0, 512);
              h.render (4800);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorHarness harness;
        auto editor = openEditor (harness.processor);

        if (TestSupport::hasDisplay())
            TestSupport::showOnScreen (*editor);

        harness.render (9600, { { 0, true, 36 } });
        editor->readPublishedValues();
        ASSERT_GT (editor->readouts.scope.getLevel(), 0.1f);
        EXPECT_FALSE (samePixels (scopeArea (*editor), atRest)) << "a sounding note swings the wave";

        c.afterTheNote (harness);

        for (int waited = 0; waited < 4000 && editor->readouts.scope.getLevel() > 0.0f; waited += 50)
            TestSupport::runMessageLoopFor (50);

        EXPECT_EQ (editor->readouts.scope.getLevel(), 0.0f);
        const auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
        TestSupport::savePicture (picture, juce::String ("wave-at-rest-") + c.name);
        EXPECT_TRUE (samePixels (scopeArea (*editor), atRest));
    }

    // Bypassed, the note plays on in silence and the display shows silence.
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 36, static_cast<juce::uint8> (100)), 0);

    for (int block = 0; block < 20; ++block)
    {
        harness.processor.processBlockBypassed (buffer, midi);
        midi.clear();
    }

    editor->readPublishedValues();
    EXPECT_EQ (editor->readouts.scope.getLevel(), 0.0f);
    EXPECT_EQ (editor->readouts.rmsValue.getText(), "-120.0");
    EXPECT_EQ (editor->readouts.noteValue.getText(), "C1") << "the voice keeps time";
    TestSupport::savePicture (editor->createComponentSnapshot (editor->getLocalBounds()), "wave-bypassed");
    EXPECT_TRUE (samePixels (scopeArea (*editor), atRest));

    harness.render (512);
    editor->readPublishedValues();
    EXPECT_GT (editor->readouts.scope.getLevel(), 0.1f) << "switched back, the note is heard and seen again";
}

// The window scales as one picture from 75 % to 200 %: every control keeps
// its place in the design, and the size survives the project and becomes the
// default for new windows on this machine.
TEST (Editor, ScalesAsOnePicture)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);

    std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> layout;

    for (auto* child : editor->content.getChildren())
        layout.emplace_back (child, child->getBounds());

    for (const auto percent : { 75, 125, 150, 200 })
    {
        SCOPED_TRACE (percent);
        editor->footer.sizeBox.setSelectedId (percent, juce::sendNotificationSync);
        EXPECT_EQ (editor->getWidth(), 12 * percent);
        EXPECT_EQ (editor->getHeight(), 730 * percent / 100);
        EXPECT_EQ (harness.processor.windowScale.load(), percent);

        const auto scale = static_cast<float> (percent) / 100.0f;

        for (const auto& [child, designBounds] : layout)
        {
            const auto shown = editor->getLocalArea (child, child->getLocalBounds().toFloat());
            EXPECT_NEAR (shown.getX(), designBounds.getX() * scale, 1.0f) << child->getName();
            EXPECT_NEAR (shown.getWidth(), designBounds.getWidth() * scale, 1.0f) << child->getName();
        }

        if (percent == 200)
        {
            editor->readPublishedValues();
            TestSupport::savePicture (editor->createComponentSnapshot (editor->getLocalBounds()), "editor-200");
        }
    }

    editor->footer.sizeBox.setSelectedId (75, juce::sendNotificationSync);
    TestSupport::savePicture (editor->createComponentSnapshot (editor->getLocalBounds()), "editor-75");

    // The corner and the host keep the aspect ratio and the limits.
    editor->getConstrainer()->setBoundsForComponent (editor.get(), { 0, 0, 3000, 1000 }, false, false, true, true);
    EXPECT_LE (editor->getWidth(), 2400);
    EXPECT_NEAR (static_cast<double> (editor->getWidth()) / editor->getHeight(), 1200.0 / 730.0, 0.01);

    // The project keeps the size; a project from before opens at 100 %.
    editor->footer.sizeBox.setSelectedId (150, juce::sendNotificationSync);
    juce::MemoryBlock state;
    harness.processor.getStateInformation (state);
    editor.reset();

    ProcessorHarness other;
    other.processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_EQ (openEditor (other.processor)->getWidth(), 1800);

    const auto old = stateBlock (R"(<BrumoraState sub="2"/>)");
    other.processor.setStateInformation (old.getData(), static_cast<int> (old.getSize()));
    EXPECT_EQ (openEditor (other.processor)->getWidth(), 1200);

    // A new instance on this machine opens at the size chosen last.
    ProcessorHarness fresh;
    fresh.processor.getWindowSettings().setFile (harness.presetFolder.getFile().getChildFile ("window.settings"));
    EXPECT_EQ (openEditor (fresh.processor)->getWidth(), 1800);
}

// A settings file that is damaged, foreign, out of range or missing means
// 100 %, and one that cannot be written changes nothing.
TEST (Editor, WindowSettingsFallBackTo100Percent)
{
    juce::TemporaryFile folder;
    folder.getFile().createDirectory();
    const auto file = folder.getFile().getChildFile ("window.settings");
    WindowSettings settings;
    settings.setFile (file);

    struct Case
    {
        const char* content;
        int expected;
    };

    const Case cases[] = {
        { "<BrumoraSettings windowSize=\"125\"/>", 125 },
        { "<BrumoraSettings windowSize=\"500\"/>", 100 },
        { "<BrumoraSettings windowSize=\"nan\"/>", 100 },
        { "<BrumoraSettings windowSize=\"1", 100 },
        { "<Other windowSize=\"150\"/>", 100 },
        { "\xff\xfe\x00garbage", 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.content);
        file.replaceWithText (c.content);
        EXPECT_EQ (settings.loadDefaultScale(), c.expected);
    }

    file.deleteFile();
    EXPECT_EQ (settings.loadDefaultScale(), 100);

    settings.saveDefaultScale (150);
    EXPECT_EQ (settings.loadDefaultScale(), 150);

    // A file standing where the folder should be: nothing written, no error.
    const auto blocked = folder.getFile().getChildFile ("in the way");
    blocked.replaceWithText ("x");
    settings.setFile (blocked.getChildFile ("window.settings"));
    settings.saveDefaultScale (200);
    EXPECT_EQ (settings.loadDefaultScale(), 100);
    folder.getFile().deleteRecursively();
}

// The Standalone program's window shows Brumora's icon: set on whichever
// desktop window holds the editor, once there is one.
TEST (WindowIcon, FollowsTheComponentOntoTheDesktop)
{
    EXPECT_EQ (WindowIcon::image().getWidth(), 128);
    EXPECT_EQ (WindowIcon::image().getHeight(), 128);

    juce::Component component;
    component.setSize (200, 100);
    WindowIcon icon (component);
    EXPECT_FALSE (icon.apply());

    component.addToDesktop (0);
    EXPECT_TRUE (icon.apply());
    component.removeFromDesktop();
    EXPECT_FALSE (icon.apply());
}

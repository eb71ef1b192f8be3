/*
 * Tests the sound's undo history, both through the open window and on the SoundHistory class
 * directly. A Heard snapshot, taken by heard() after the window has read the published values,
 * holds everything a producer would notice of the sound. The tests compare these snapshots
 * exactly, and operator<< prints them when a comparison fails. playingSettings() collects the
 * other parameters, so a test can check that undo and redo leave them alone. drag() and choose()
 * work the controls the way a user does: one gesture per drag, and any posted calls run after a
 * choice.
 */
#include "EditorSupport.h"
#include "ProcessorHarness.h"
#include "TestSupport.h"
#include "presets/FactoryPresets.h"
#include "processor/ParameterTable.h"
#include "processor/PlainValue.h"
#include "processor/SoundHistory.h"

#include <gtest/gtest.h>

#include <functional>
#include <iomanip>

namespace
{
using EditorSupport::highlight;
using EditorSupport::openEditor;
using TestSupport::click;
using Editor = BrumoraAudioProcessorEditor;

// What a producer hears and sees of the sound: the sound parameters' plain
// values, both A/B slots, the preset name and the name as the window shows it.
struct Heard
{
    // Both vectors follow ParameterTable order and keep only the entries isSound accepts, so index
    // k means the same parameter in each.
    std::vector<float> sound, otherSlot;
    int activeSlot;
    juce::String presetName, label;
    // The sub knob's value as the slider shows it catches a step that the processor undid but the
    // window never redrew.
    double subKnob;

    // Floats are compared exactly, because the history tests expect every value to come back bit
    // for bit.
    bool operator== (const Heard& o) const
    {
        return sound == o.sound && otherSlot == o.otherSlot && activeSlot == o.activeSlot
               && presetName == o.presetName && label == o.label && subKnob == o.subKnob;
    }

    bool operator!= (const Heard& o) const { return ! operator== (o); }
};

std::ostream& operator<< (std::ostream& out, const Heard& h)
{
    // Nine significant digits are enough to tell any two floats apart, so values that differ only
    // in the last bit still print differently.
    out << std::setprecision (9) << h.presetName << " / " << h.label << " slot " << h.activeSlot << " sub knob " << h.subKnob << ":";

    for (auto v : h.sound)
        out << " " << v;

    out << " / other:";

    for (auto v : h.otherSlot)
        out << " " << v;

    return out;
}

Heard heard (Editor& editor)
{
    auto& processor = editor.audioProcessor;
    // The label and sub knob are read after this call, so they reflect the processor's current
    // state and not an older one.
    editor.readPublishedValues();
    Heard h { {}, {}, processor.getSoundSlots().getActive(), processor.getCurrentPresetName(), editor.presets.currentPresetLabel.getText(), editor.basic.sub.slider.getValue() };
    // other is indexed by the full table index i, not by the position within the sound entries,
    // hence other[i] below.
    const auto other = processor.getSoundSlots().getOther();

    for (size_t i = 0; i < ParameterTable::entries.size(); ++i)
        if (ParameterTable::isSound (ParameterTable::entries[i]))
        {
            h.sound.push_back (PlainValue::of (*processor.findParameter (ParameterTable::entries[i].id)));
            h.otherSlot.push_back (other[i]);
        }

    return h;
}

// Gathers the complement of heard()'s sound values: every entry isSound rejects, in table order.
std::vector<float> playingSettings (BrumoraAudioProcessor& processor)
{
    std::vector<float> values;

    for (const auto& entry : ParameterTable::entries)
        if (! ParameterTable::isSound (entry))
            values.push_back (PlainValue::of (*processor.findParameter (entry.id)));

    return values;
}

// A whole drag of a bar: several values, one gesture.
void drag (juce::Slider& slider, std::initializer_list<double> values)
{
    // Wrapping the setValue calls in one drag notification makes all of them a single gesture, so
    // the history records one step and not one per value.
    const juce::Slider::ScopedDragNotification gesture (slider);

    for (auto value : values)
        slider.setValue (value, juce::sendNotificationSync);
}

void choose (juce::ComboBox& box, int id)
{
    box.setSelectedId (id, juce::sendNotificationSync);
    // Running posted calls after the synchronous notification makes whatever the choice posted
    // happen before the caller reads the result.
    TestSupport::runPostedCalls();
}

} // namespace

// Every kind of change made in the window is one step; undoing them all goes
// back through each sound exactly, name and changed mark included, and redoing
// comes forward the same way. The playing settings are never put back.
TEST (SoundHistory, UndoAndRedoWalkThroughEveryKindOfStep)
{
    ProcessorHarness harness;
    auto& processor = harness.processor;
    auto editor = openEditor (processor);

    // Saving with crush at 0.45 gives "Mine" a sound that differs from the one playing later, so
    // choosing it is a visible change. Crush is then set back to 0.
    harness.set ("crush", 0.45f);
    editor->presets.presetNameEditor.setText ("Mine");
    ASSERT_TRUE (editor->presets.saveUserPreset());
    editor->presets.showPresetName ("Mine");
    TestSupport::runMessageLoopFor (120);
    harness.set ("crush", 0.0f);
    harness.set ("slide", 0.3f);

    // A fresh instance's defaults lie between the values a parameter can be
    // set to (0.2 is not a whole number of 0.01 steps in float): once moved,
    // nothing puts them back to the last bit. Starting from a preset, every
    // sound comes back exactly.
    editor->presets.applyFactoryPreset (0);

    struct Step
    {
        const char* what;
        std::function<void (Editor&)> act;
    };

    const Step steps[] = {
        { "a drag", [] (Editor& e)
          {
              drag (e.basic.sub.slider, { 2.5, 2.61, 2.7 });
          } },
        { "a choice", [] (Editor& e)
          {
              // Id 3 minus the current id swaps 1 and 2: with id 1 selected it picks 2, and with
              // id 2 it picks 1.
              choose (e.pitch.pitchCurve.box, 3 - e.pitch.pitchCurve.box.getSelectedId());
          } },
        { "the speed switch", [] (Editor& e)
          {
              click (e.basic.speedActiveButton);
          } },
        { "presets heard in the open list, then one chosen", [] (Editor& e)
          {
              // Highlighting entries plays previews only. The single snapshot after this step, and
              // the single undo that reverses it, require that only the final choice became a
              // step.
              highlight (*e.presets.presetPreviewLookAndFeel, "Trap 808");
              highlight (*e.presets.presetPreviewLookAndFeel, "Mine");
              choose (e.presets.factoryPresetBox, 5);
          } },
        { "a drag after a preset load", [] (Editor& e)
          {
              drag (e.basic.grit.slider, { 0.5 });
          } },
        { "a bar moved by three quick taps of a key", [] (Editor& e)
          {
              // All three key taps must make one step, because a single undo later goes back past
              // all of them.
              for (int tap = 0; tap < 3; ++tap)
                  e.envelope.decay.slider.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
          } },
        { "a double-click reset", [] (Editor& e)
          {
              // A one-value drag to the double-click value stands in for a double-click reset.
              drag (e.basic.grit.slider, { e.basic.grit.slider.getDoubleClickReturnValue() });
          } },
        { "a saved preset chosen", [] (Editor& e)
          {
              choose (e.presets.userPresetBox, 2);
          } },
        { "the next arrow", [] (Editor& e)
          {
              click (e.presets.nextPresetButton);
          } },
        { "an A/B switch", [] (Editor& e)
          {
              click (e.soundToolBar.slotButton);
          } },
        { "a copy of the slot", [] (Editor& e)
          {
              click (e.soundToolBar.copyButton);
          } },
        { "a roll of the dice", [] (Editor& e)
          {
              click (e.soundToolBar.rollButton);
          } },
    };

    // after[0] is the starting sound, and after[k] is the sound after step k, so undoing step i
    // must give back after[i].
    std::vector<Heard> after { heard (*editor) };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.act (*editor);
        after.push_back (heard (*editor));
        // Each step is compared against the snapshot taken just before it.
        EXPECT_NE (after.back(), after[after.size() - 2]) << "the step changed something";
        EXPECT_TRUE (processor.canUndoSoundStep());
        EXPECT_FALSE (processor.canRedoSoundStep());
    }

    // after[5] follows the drag that came after choosing id 5, which is factory row 4, so its
    // label is that name plus the changed mark " *".
    EXPECT_EQ (after[5].label, juce::String (factoryPresets[4].name) + " *");
    // Slide is moved after every step has been recorded. Undo and redo below must keep it at 0.6.
    harness.set ("slide", 0.6f);
    const auto playing = playingSettings (processor);

    // Counting down with i-- > 0 visits size-1 through 0 without the unsigned index wrapping
    // around.
    for (size_t i = std::size (steps); i-- > 0;)
    {
        SCOPED_TRACE (juce::String ("undo ") + steps[i].what);
        editor->undoSoundStep();
        EXPECT_EQ (heard (*editor), after[i]);
        EXPECT_EQ (playingSettings (processor), playing);
    }

    EXPECT_FALSE (processor.canUndoSoundStep());
    // With nothing left to undo, undoSoundStep returns false.
    EXPECT_FALSE (processor.undoSoundStep());
    EXPECT_EQ (heard (*editor), after.front());

    for (size_t i = 0; i < std::size (steps); ++i)
    {
        SCOPED_TRACE (juce::String ("redo ") + steps[i].what);
        editor->redoSoundStep();
        EXPECT_EQ (heard (*editor), after[i + 1]);
        EXPECT_EQ (playingSettings (processor), playing);
    }

    EXPECT_FALSE (processor.redoSoundStep());
    TestSupport::runMessageLoopFor (60);
}

// The history keeps its newest steps; a new step forgets what could be
// redone; a change that moves nothing, changes nested in one, or a burst of
// changes to one control make no extra step.
TEST (SoundHistory, KeepsTheNewestStepsAndANewStepClearsRedo)
{
    // Only plain[0] is set, so each test sound is identified by that one number.
    const auto sound = [] (float sub)
    {
        SoundHistory::Sound s;
        s.plain[0] = sub;
        return s;
    };

    SoundHistory history;
    // The loop records 50 more steps than the history can hold.
    const auto total = SoundHistory::maximumSteps + 50;
    static_assert (SoundHistory::maximumSteps >= 100);

    for (size_t i = 0; i < total; ++i)
    {
        history.begin (sound (static_cast<float> (i)));
        history.end (sound (static_cast<float> (i + 1)));
    }

    EXPECT_EQ (history.getNumUndoSteps(), SoundHistory::maximumSteps);
    auto now = sound (static_cast<float> (total));

    // Undoing maximumSteps times from maximumSteps+50 ends at 50, because the first 50 steps were
    // dropped.
    for (size_t i = 0; i < SoundHistory::maximumSteps; ++i)
        now = *history.undo (now);

    EXPECT_EQ (now.plain[0], 50.0f) << "the oldest steps were dropped";
    EXPECT_FALSE (history.undo (now).has_value());

    // Two redos walk forward from 50 to 52 and leave more to redo.
    now = *history.redo (now);
    now = *history.redo (now);
    EXPECT_EQ (now.plain[0], 52.0f);
    EXPECT_TRUE (history.canRedo());

    struct Case
    {
        const char* what;
        std::function<void (SoundHistory&)> act;
        // A negative count means the case removes a step.
        int stepsAdded;
        bool redoKept;
    };

    const Case cases[] = {
        { "a change that moves nothing", [&] (SoundHistory& h)
          {
              h.begin (now);
              h.end (now);
          },
          0, true },
        { "a playing setting only", [&] (SoundHistory& h)
          {
              auto moved = now;
              // Only a playing setting changes here, so neither the step count nor the redo steps
              // are touched.
              moved.plain[20] = 0.5f; // Slide
              h.begin (now);
              h.end (moved);
          },
          0, true },
        { "nested changes", [&] (SoundHistory& h)
          {
              // Only the outermost begin/end pair makes a step, from 52 to 9. The inner ends
              // record nothing of their own.
              h.begin (now);
              h.begin (now);
              h.end (sound (7.0f));
              h.begin (sound (7.0f));
              h.end (sound (8.0f));
              h.end (sound (9.0f));
              now = sound (9.0f);
          },
          1, false },
        { "a control's change", [&] (SoundHistory& h)
          {
              // Passing a control id ties the step to that control, so a closely following change
              // to the same control can join it.
              h.begin (now, 3);
              h.end (sound (10.0f));
              now = sound (10.0f);
          },
          1, false },
        { "the same control again, closely following: the same step", [&] (SoundHistory& h)
          {
              // Same control and marked as closely following, so the change joins the previous
              // step: 9 to 10 becomes 9 to 11.
              h.begin (now, 3, true);
              h.end (sound (11.0f));
              now = sound (11.0f);
          },
          0, false },
        { "another control, closely following: a step of its own", [&] (SoundHistory& h)
          {
              h.begin (now, 4, true);
              h.end (sound (12.0f));
              now = sound (12.0f);
          },
          1, false },
        { "that control back where it started: no step left", [&] (SoundHistory& h)
          {
              // Control 4's merged step goes from 11 to 12 and back to 11, a net change of
              // nothing, so the step is removed.
              h.begin (now, 4, true);
              h.end (sound (11.0f));
              now = sound (11.0f);
          },
          -1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Converted to int so that the -1 case can be checked.
        const auto before = static_cast<int> (history.getNumUndoSteps());
        c.act (history);
        EXPECT_EQ (static_cast<int> (history.getNumUndoSteps()), before + c.stepsAdded);
        EXPECT_EQ (history.canRedo(), c.redoKept);
    }

    // Undoing from 11 lands on 9 in one step, and the next undo lands on 52.
    EXPECT_EQ (history.undo (now)->plain[0], 9.0f) << "the control's changes were one step";
    EXPECT_EQ (history.undo (sound (9.0f))->plain[0], 52.0f) << "the nested changes were one step";
}

// Only the window's changes to the sound are steps: the playing settings,
// the host's automation and its program changes are not.
TEST (SoundHistory, PlayingSettingsAutomationAndHostProgramsAreNotSteps)
{
    ProcessorHarness harness;
    auto& processor = harness.processor;
    auto editor = openEditor (processor);

    // Slide and fine tune are playing settings, dark is set like host automation, and a program
    // change comes from the host. None of these may leave a step.
    drag (editor->pitch.slide.slider, { 0.4 });
    drag (editor->tuning.fineTune.slider, { 12.0 });
    harness.set ("dark", 0.7f);
    processor.setCurrentProgram (3);
    editor->readPublishedValues();
    EXPECT_FALSE (processor.canUndoSoundStep());

    const auto before = heard (*editor);
    drag (editor->basic.sub.slider, { 3.0 });
    // Punch is automated after the sub step and comes back with the undo. Tune, a playing setting,
    // keeps its new value.
    harness.set ("punch", 0.9f); // automation after the step
    harness.set ("tune", 5.0f);
    editor->undoSoundStep();
    EXPECT_EQ (heard (*editor), before) << "automation of the sound is part of what undo puts back";
    EXPECT_FLOAT_EQ (processor.transposeParam->get(), 5.0f);
    EXPECT_FLOAT_EQ (processor.slideParam->get(), 0.4f);
    EXPECT_FLOAT_EQ (processor.fineTuneParam->get(), 12.0f);
    EXPECT_FALSE (processor.canUndoSoundStep());
}

// The history belongs to the plug-in: it outlives the window. A project
// restored by the host starts a new one: undo never reaches into the sound
// of what was open before.
TEST (SoundHistory, OutlivesTheWindowAndARestoredProjectStartsAnew)
{
    ProcessorHarness harness;
    auto& processor = harness.processor;
    auto editor = openEditor (processor);
    // Two steps are made, then the window is closed while the history stays in the processor.
    drag (editor->basic.gain.slider, { 2.0 });
    choose (editor->presets.factoryPresetBox, 3);
    editor.reset();

    // The tool bar's buttons show what there is to undo and redo.
    editor = openEditor (processor);
    auto& tools = editor->soundToolBar;
    editor->readPublishedValues();
    EXPECT_TRUE (tools.undoButton.isEnabled());
    EXPECT_FALSE (tools.redoButton.isEnabled());
    // Undoing the preset choice brings back the gain from the drag and clears the preset name, and
    // it leaves the drag still undoable.
    click (tools.undoButton);
    EXPECT_EQ (processor.getCurrentPresetName(), "");
    EXPECT_FLOAT_EQ (processor.gainParam->get(), 2.0f);
    EXPECT_DOUBLE_EQ (editor->basic.gain.slider.getValue(), 2.0);
    editor->readPublishedValues();
    EXPECT_TRUE (tools.undoButton.isEnabled());
    EXPECT_TRUE (tools.redoButton.isEnabled());

    juce::MemoryBlock project;
    // Saving and restoring the state, as a host restoring a project does, empties the history. The
    // redo click afterwards changes nothing.
    processor.getStateInformation (project);
    processor.setStateInformation (project.getData(), static_cast<int> (project.getSize()));
    editor->readPublishedValues();
    EXPECT_FALSE (tools.undoButton.isEnabled());
    EXPECT_FALSE (tools.redoButton.isEnabled());
    click (tools.redoButton);
    EXPECT_FLOAT_EQ (processor.gainParam->get(), 2.0f);
}

// Ctrl+Z undoes and Ctrl+Shift+Z or Ctrl+Y redo while a control has the
// keyboard focus; in the preset name field they stay the text's own.
TEST (SoundHistory, KeysUndoAndRedoWhileAControlHasFocus)
{
    // Key presses need a real window on a display, so without one the test is skipped.
    if (! TestSupport::hasDisplay())
        GTEST_SKIP() << "keys reach a window on a display (run under xvfb-run)";

    using Keys = juce::ModifierKeys;
    // The shortcut key presses carry no typed character, only the key and its modifiers.
    const juce::KeyPress undoKey ('z', Keys::ctrlModifier, 0), redoKey ('z', Keys::ctrlModifier | Keys::shiftModifier, 0),
        otherRedoKey ('y', Keys::ctrlModifier, 0);

    ProcessorHarness harness;
    auto& processor = harness.processor;
    auto editor = openEditor (processor);
    TestSupport::showOnScreen (*editor);
    TestSupport::runMessageLoopFor (100);
    // Keys go through the window's own key dispatch, so the focused component is what decides
    // where they land.
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);

    // Sub moves to 3.0 from 1.0. Each case then toggles it, with undo giving 1.0 and redo giving
    // 3.0.
    drag (editor->basic.sub.slider, { 3.0 });

    struct Case
    {
        const char* what;
        juce::Component* focused;
        juce::KeyPress key;
        float sub;
    };

    const Case cases[] = {
        { "undo on a bar", &editor->basic.sub.slider, undoKey, 1.0f },
        { "redo on a box", &editor->pitch.pitchCurve.box, redoKey, 3.0f },
        { "undo on a button", &editor->test.testButton, undoKey, 1.0f },
        { "redo with Y on the keyboard", &editor->keyboard.keys, otherRedoKey, 3.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.focused->grabKeyboardFocus();
        ASSERT_TRUE (c.focused->hasKeyboardFocus (false));
        EXPECT_TRUE (peer->handleKeyPress (c.key));
        EXPECT_FLOAT_EQ (processor.subParam->get(), c.sub);
    }

    auto& name = editor->presets.presetNameEditor;
    name.grabKeyboardFocus();
    ASSERT_TRUE (name.hasKeyboardFocus (false));
    peer->handleKeyPress (juce::KeyPress ('a', {}, 'a'));
    EXPECT_EQ (name.getText(), "a");

    // The first undo removes the typed "a". The second finds nothing in the field to undo and must
    // still not reach the sound, which stays at 3.0.
    for (int i = 0; i < 2; ++i)
        peer->handleKeyPress (undoKey);

    EXPECT_EQ (name.getText(), "");
    EXPECT_FLOAT_EQ (processor.subParam->get(), 3.0f) << "the name field's keys never reach the sound";
}

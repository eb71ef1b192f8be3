/*
 * Drives the real editor over a harness processor to check what a screen reader or keyboard user
 * meets: every control Tab reaches has a title and a description that match its accessibility
 * handler and tooltip, the Tab order matches a fixed list, and key presses on a bar change the
 * parameter and reach a listener standing in for the host. focusOrder feeds the first two tests,
 * and HostSide records parameter indices for the third. The two tests that need a native window
 * skip without a display, and the last mostly saves pictures for a person to inspect.
 */
#include "EditorSupport.h"
#include "ProcessorHarness.h"
#include "TestSupport.h"
#include "editor/BrumoraAudioProcessorEditor.h"

#include <gtest/gtest.h>

// The window explains itself and works from the keyboard: titles and
// descriptions for tooltips and screen readers, Tab through the controls in
// reading order, arrow keys on the bars.
namespace
{
using EditorSupport::openEditor;

// Every control Tab reaches, in the order it reaches them.
std::vector<juce::Component*> focusOrder (juce::Component& container)
{
    std::vector<juce::Component*> visited;
    // The traverser comes from the container, so the walk follows the container's own focus rules,
    // including which controls it skips.
    auto traverser = container.createKeyboardFocusTraverser();

    // The walk ends at null, when the traverser has nowhere further to go, or at 100 entries, so a
    // traverser that wraps back to the start cannot run forever.
    for (auto* c = traverser->getDefaultComponent (&container); c != nullptr && visited.size() < 100; c = traverser->getNextComponent (c))
        visited.push_back (c);

    return visited;
}

// Records, in order and with duplicates kept, the index of every parameter change the processor
// reports; other kinds of change are ignored.
struct HostSide : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changed.push_back (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<int> changed;
};
} // namespace

TEST (Accessibility, EveryControlHasATitleAndADescription)
{
    if (! TestSupport::hasDisplay())
        GTEST_SKIP() << "the accessibility handlers need a window on a display (run under xvfb-run)";

    ProcessorHarness harness;
    // spdOn is set to 1 so that the controls it switches on are part of the walk and are checked
    // too.
    harness.set ("spdOn", 1.0f);
    auto editor = openEditor (harness.processor);
    // A native window gives the controls their accessibility handlers, which is why the test needs
    // a display.
    editor->addToDesktop (0);
    const auto controls = focusOrder (editor->content);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE (controls.empty());

    for (auto* control : controls)
    {
        SCOPED_TRACE (control->getTitle().toStdString());
        EXPECT_TRUE (control->getTitle().isNotEmpty());
        EXPECT_TRUE (control->getDescription().isNotEmpty());
        ASSERT_NE (control->getAccessibilityHandler(), nullptr);
        EXPECT_TRUE (control->getAccessibilityHandler()->getTitle().isNotEmpty()); // a box's is its choice
        // The handler must carry exactly the component's description, while a tooltip only has to
        // contain it.
        EXPECT_EQ (control->getAccessibilityHandler()->getDescription(), control->getDescription());

        // Only controls that take a tooltip have it checked; the rest pass without one.
        if (auto* tooltip = dynamic_cast<juce::SettableTooltipClient*> (control))
        {
            EXPECT_TRUE (tooltip->getTooltip().contains (control->getDescription()));
        }
    }

    EXPECT_EQ (editor->pitch.pitchAmount.slider.getTitle(), "Pitch amount");

    // The readouts are values a screen reader can read but not change.
    for (auto* readout : { &editor->readouts.frequencyValue, &editor->readouts.noteValue, &editor->readouts.rmsValue, &editor->readouts.centsValue, &editor->readouts.polarityValue })
    {
        SCOPED_TRACE (readout->getTitle().toStdString());
        EXPECT_TRUE (readout->getTitle().isNotEmpty());
        auto* handler = readout->getAccessibilityHandler();
        ASSERT_NE (handler, nullptr);
        EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::label) << "not editable";
        EXPECT_EQ (handler->getTitle(), readout->getText());
    }
}

// A switched-off control is skipped; here every control is on.
TEST (Accessibility, TabVisitsEveryControlOnceInReadingOrder)
{
    ProcessorHarness harness;
    harness.set ("spdOn", 1.0f);
    auto editor = openEditor (harness.processor);
    // Together with spdOn this leaves every control switched on, which the expected list assumes.
    editor->soundToolBar.showState (0, true, true);

    juce::StringArray titles;

    for (auto* control : focusOrder (editor->content))
        titles.add (control->getTitle());

    // StringArray equality also compares order, so moving, adding or removing a control in the
    // layout fails here.
    const juce::StringArray expected { "Transpose", "Fine tune", "Compare A/B", "Copy slot", "Undo", "Redo", "Dice",
                                       "Sub level", "Low boost", "Gain", "Speed active", "Speed", "Fade-out", "Grit",
                                       "Pitch amount", "Pitch speed", "Slide time", "Bend range", "Velocity to level",
                                       "Saturation type", "Pitch curve",
                                       "Attack", "Decay", "Sustain", "Release",
                                       "Punch", "Dark", "Harmonics", "Glide", "Crush",
                                       "Previous preset", "Next preset", "Factory presets", "Preset name", "Saved presets", "Save preset", "Delete preset",
                                       "Test 808", "Stop test", "Keyboard", "Window size" };
    EXPECT_EQ (titles, expected);
}

// One step per arrow key, ten with Shift, the ends with Home and End; the
// host hears of every change.
TEST (Accessibility, ArrowKeysMoveTheBarAndTheHostLearnsOfIt)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    HostSide host;
    // The listener is registered before any key press so that no change notice is missed.
    harness.processor.addListener (&host);

    auto& slider = editor->pitch.pitchAmount.slider;
    const auto index = harness.processor.pitchAmountParam->getParameterIndex();

    struct Case
    {
        juce::KeyPress key;
        float expected;
    };

    // Each case starts from the value the previous one left. Up gives 0.36 and Down gives 0.35, so
    // the start is 0.35 with a step of 0.01. Shift+Up then adds ten steps to give 0.45, End gives
    // 1.0 and Home gives 0.0.
    const Case cases[] = {
        { juce::KeyPress (juce::KeyPress::upKey), 0.36f },
        { juce::KeyPress (juce::KeyPress::downKey), 0.35f },
        { juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0), 0.45f },
        { juce::KeyPress (juce::KeyPress::endKey), 1.0f },
        { juce::KeyPress (juce::KeyPress::homeKey), 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.getTextDescription().toStdString());
        // Cleared for each case so that every press must send its own notice.
        host.changed.clear();
        EXPECT_TRUE (slider.keyPressed (c.key));
        EXPECT_NEAR (harness.processor.pitchAmountParam->get(), c.expected, 1.0e-5f);
        // A press may report more than one change; the only requirement is that this parameter's
        // index is among them.
        EXPECT_NE (std::find (host.changed.begin(), host.changed.end(), index), host.changed.end());
    }

    EXPECT_FALSE (slider.keyPressed (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::commandModifier, 0))) << "the host's shortcuts pass";
    // host is destroyed before harness, so it must be removed first or the processor would keep a
    // pointer to a dead listener.
    harness.processor.removeListener (&host);

    // Enter presses a button.
    EXPECT_TRUE (static_cast<juce::Component&> (editor->test.testButton).keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // The button's action is posted to the message thread, so it must run before the test can be
    // seen as running.
    TestSupport::runPostedCalls();
    EXPECT_TRUE (editor->test.isTestRunning());
}

// Pictures for a developer to look at: a tooltip, and the focus outline.
TEST (Accessibility, TooltipAndFocusOutlinePictures)
{
    if (! TestSupport::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    TestSupport::showOnScreen (*editor);
    // Runs the message loop so the window is actually on screen before focus is moved and pictures
    // are taken.
    TestSupport::runMessageLoopFor (200);

    auto& slider = editor->pitch.slide.slider;
    slider.grabKeyboardFocus();
    TestSupport::runMessageLoopFor (200);
    // false means the slider itself must have the focus, not just one of its children.
    EXPECT_TRUE (slider.hasKeyboardFocus (false));
    TestSupport::savePicture (editor->createComponentSnapshot (editor->getLocalBounds()), "focus-outline");

    // Captured at once: the tooltip's own timer hides it again when the mouse
    // is not over the control.
    editor->tooltipWindow->displayTip (slider.getScreenBounds().getCentre(), slider.getTooltip());
    EXPECT_TRUE (editor->tooltipWindow->isVisible());
    TestSupport::savePicture (editor->createComponentSnapshot (editor->getLocalBounds()), "tooltip");
}

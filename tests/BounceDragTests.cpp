#include "EditorSupport.h"
#include "ProcessorHarness.h"
#include "TestSupport.h"
#include "editor/BrumoraAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// A real external drag from the tile under Xvfb: the mouse is moved by the X
// server's test extension, and the drop target is a program of its own, as a
// file manager or DAW is, that answers the drag as they do.
namespace
{
class DropTargetProcess
{
public:
    DropTargetProcess (juce::Rectangle<int> area, bool lenient)
    {
        juce::StringArray command { BRUMORA_XDND_TARGET_PATH, juce::String (area.getX()), juce::String (area.getY()), juce::String (area.getWidth()),
                                    juce::String (area.getHeight()), log.getFile().getFullPathName() };

        if (lenient)
            command.add ("--lenient");

        started = process.start (command, 0);
    }

    ~DropTargetProcess() { process.kill(); }

    // The events the target has seen so far, one a line.
    juce::StringArray events() const { return juce::StringArray::fromLines (log.getFile().loadFileAsString().trim()); }

    juce::String dropped() const
    {
        for (const auto& line : events())
            if (line.startsWith ("dropped "))
                return line.fromFirstOccurrenceOf ("dropped ", false, false).trim();

        return {};
    }

    bool started = false;

private:
    juce::TemporaryFile log;
    juce::ChildProcess process;
};
} // namespace

// The drop reaches a target that answers only positions, as file managers and
// DAWs do, when the pointer goes from the tile to it. The framework's drag
// source has a fault on a rarer path: when the pointer leaves a window over
// screen that takes no drops (a title bar, a panel, a bare desktop) and comes back over
// the same window, it sends no new XdndEnter, that window ignores the
// positions that follow, and the source waits for their answer for the rest
// of the drag, sending no target a position again. Only a target that answers
// XdndEnter itself ends that wait; the second case keeps that path covered.
TEST (BounceTile, DragDeliversTheFileToAnXdndDropTarget)
{
    if (! TestSupport::hasDisplay())
        GTEST_SKIP() << "the drag needs an X display (run under xvfb-run)";

    struct Case
    {
        const char* what;
        bool lenient;      // the target also answers XdndEnter
        bool leavesWindow; // the first moves from the press end below the window, else 20 px above the press
    };

    const Case cases[] = {
        { "a target answering positions only, reached from inside the window", false, false },
        { "a target answering its enter too, after the pointer left the window and came back", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProcessorHarness harness;
        auto editor = EditorSupport::openEditor (harness.processor);
        juce::TemporaryFile folder;
        editor->bounceTile.setFolder (folder.getFile());
        TestSupport::showOnScreen (*editor);
        TestSupport::runMessageLoopFor (200);

        auto* display = XOpenDisplay (nullptr);
        ASSERT_NE (display, nullptr);
        int event = 0, error = 0, major = 0, minor = 0;
        ASSERT_TRUE (XTestQueryExtension (display, &event, &error, &major, &minor));

        const auto moveTo = [&] (juce::Point<int> p)
        {
            XTestFakeMotionEvent (display, -1, p.x, p.y, CurrentTime);
            XFlush (display);
            TestSupport::runMessageLoopFor (30);
        };

        // Below the window, where nothing else is.
        const juce::Rectangle<int> targetArea { 100, editor->getHeight() + 40, 300, 150 };
        DropTargetProcess target (targetArea, c.lenient);
        ASSERT_TRUE (target.started);

        for (int i = 0; i < 250 && ! target.events().contains ("ready"); ++i)
            juce::Thread::sleep (20);

        ASSERT_TRUE (target.events().contains ("ready"));

        // Press on the tile, move a little (the bounce starts the drag once
        // written), then over the target and let go.
        const auto start = editor->bounceTile.getScreenBounds().getCentre();
        const auto screen = editor->getScreenBounds();
        const auto firstMovesEnd = c.leavesWindow ? juce::Point<int> { start.x, screen.getBottom() + 4 } : start.translated (0, -20);
        ASSERT_NE (screen.contains (firstMovesEnd), c.leavesWindow) << "the pointer leaves the window or stays in it as the case says";

        moveTo (start);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XFlush (display);
        TestSupport::runMessageLoopFor (50);

        for (int step = 1; step <= 5; ++step)
            moveTo (start + (firstMovesEnd - start) * step / 5);

        TestSupport::runMessageLoopFor (500);

        for (int step = 1; step <= 10; ++step)
            moveTo (start + (targetArea.getCentre() - start) * step / 10);

        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XFlush (display);

        for (int i = 0; i < 100 && target.dropped().isEmpty(); ++i)
            TestSupport::runMessageLoopFor (20);

        XCloseDisplay (display);

        const auto file = folder.getFile().getChildFile ("Default - C1.wav");
        EXPECT_TRUE (file.existsAsFile());
        EXPECT_EQ (target.dropped(), "file://" + file.getFullPathName()) << target.events().joinIntoString (", ");
    }
}

#include "EditorSupport.h"
#include "ProcessorHarness.h"
#include "TestSupport.h"
#include "editor/BrumoraAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// A real external drag from the tile under Xvfb: a small drop target of its
// own X connection, as a file manager or DAW has, takes the drop of the mouse
// the X server is told to move, and asks for the dropped files.
namespace
{
class DropTarget
{
public:
    explicit DropTarget (juce::Rectangle<int> area)
    {
        display = XOpenDisplay (nullptr);

        if (display == nullptr)
            return;

        const auto root = DefaultRootWindow (display);
        XSetWindowAttributes attributes {};
        attributes.override_redirect = True;
        window = XCreateWindow (display, root, area.getX(), area.getY(), static_cast<unsigned> (area.getWidth()), static_cast<unsigned> (area.getHeight()), 0,
                                CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);

        const long version = 5;
        XChangeProperty (display, window, atom ("XdndAware"), XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*> (&version), 1);
        XMapRaised (display, window);
        XSync (display, False);
    }

    ~DropTarget()
    {
        if (display != nullptr)
        {
            XDestroyWindow (display, window);
            XCloseDisplay (display);
        }
    }

    bool isOpen() const { return display != nullptr; }

    // Answers the drag's messages as a drop target does: accepts a copy,
    // asks for the URI list on the drop and reads it when it comes.
    void serve()
    {
        while (XPending (display) > 0)
        {
            XEvent event {};
            XNextEvent (display, &event);

            if (event.type == ClientMessage && event.xclient.message_type == atom ("XdndEnter"))
            {
                source = static_cast<::Window> (event.xclient.data.l[0]);
                entered = true;

                // Accepted at once, before any position: the framework's drag
                // source begins over its own window and, here, waits for that
                // window's answer before it sends a target positions, so a
                // target that only answers positions never hears one.
                reply ("XdndStatus", 1 | 2, static_cast<long> (atom ("XdndActionCopy")));
            }
            else if (event.type == ClientMessage && event.xclient.message_type == atom ("XdndPosition"))
            {
                reply ("XdndStatus", 1 | 2, static_cast<long> (atom ("XdndActionCopy")));
            }
            else if (event.type == ClientMessage && event.xclient.message_type == atom ("XdndDrop"))
            {
                XConvertSelection (display, atom ("XdndSelection"), atom ("text/uri-list"), atom ("BRUMORA_DROP"), window, CurrentTime);
                XFlush (display);
            }
            else if (event.type == SelectionNotify && event.xselection.property != None)
            {
                Atom type = None;
                int format = 0;
                unsigned long items = 0, after = 0;
                unsigned char* data = nullptr;

                if (XGetWindowProperty (display, window, event.xselection.property, 0, 65536, True, AnyPropertyType, &type, &format, &items, &after, &data) == Success
                    && data != nullptr)
                {
                    dropped = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), static_cast<int> (items));
                    XFree (data);
                }

                reply ("XdndFinished", 1, static_cast<long> (atom ("XdndActionCopy")));
            }
        }
    }

    bool entered = false;
    juce::String dropped;

private:
    Atom atom (const char* name) { return XInternAtom (display, name, False); }

    void reply (const char* type, long flags, long action)
    {
        XClientMessageEvent message {};
        message.type = ClientMessage;
        message.display = display;
        message.window = source;
        message.message_type = atom (type);
        message.format = 32;
        message.data.l[0] = static_cast<long> (window);
        message.data.l[1] = flags;
        message.data.l[4] = action;

        if (juce::String (type) == "XdndFinished")
            message.data.l[2] = action;

        XSendEvent (display, source, False, NoEventMask, reinterpret_cast<XEvent*> (&message));
        XFlush (display);
    }

    Display* display = nullptr;
    ::Window window = 0, source = 0;
};
} // namespace

TEST (BounceTile, DragDeliversTheFileToAnXdndDropTarget)
{
    if (! TestSupport::hasDisplay())
        GTEST_SKIP() << "the drag needs an X display (run under xvfb-run)";

    ProcessorHarness harness;
    auto editor = EditorSupport::openEditor (harness.processor);
    juce::TemporaryFile folder;
    editor->bounceTile.setFolder (folder.getFile());
    TestSupport::showOnScreen (*editor);
    TestSupport::runMessageLoopFor (200);

    DropTarget target ({ 100, 760, 300, 150 });
    ASSERT_TRUE (target.isOpen());

    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE (XTestQueryExtension (display, &event, &error, &major, &minor));

    const auto pump = [&] (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

        while (juce::Time::getMillisecondCounter() < end)
        {
            TestSupport::runPostedCalls();
            target.serve();
            juce::Thread::sleep (2);
        }
    };

    const auto moveTo = [&] (juce::Point<int> p)
    {
        XTestFakeMotionEvent (display, -1, p.x, p.y, CurrentTime);
        XFlush (display);
        pump (30);
    };

    // Press on the tile, move off a little (the bounce starts the drag once
    // written), then over the target and let go.
    const auto start = editor->bounceTile.getScreenBounds().getCentre();
    moveTo (start);
    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    XFlush (display);
    pump (50);

    for (int step = 1; step <= 5; ++step)
        moveTo (start + juce::Point<int> (0, 4 * step));

    pump (500);

    for (int step = 1; step <= 10; ++step)
        moveTo (start + (juce::Point<int> (250, 835) - start) * step / 10);

    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    XFlush (display);

    for (int i = 0; i < 100 && target.dropped.isEmpty(); ++i)
        pump (20);

    XCloseDisplay (display);

    const auto file = folder.getFile().getChildFile ("Default - C1.wav");
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_TRUE (target.entered);
    EXPECT_EQ (target.dropped.trim(), "file://" + file.getFullPathName());
}

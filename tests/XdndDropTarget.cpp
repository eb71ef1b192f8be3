// A drop target as file managers and DAWs run it, in a process of its own:
// a window that declares itself XDND-aware, answers each XdndPosition with an
// XdndStatus accepting a copy (and, strictly, nothing else: no status for an
// XdndEnter), asks for the URI list on the drop and reports it.
//
//   brumora-xdnd-target X Y WIDTH HEIGHT LOG [--lenient]
//
// LOG receives one line per event ("ready", "enter", "position", "leave",
// "dropped <uri list>", "drop without position"), written as it happens so a
// test can follow the drag. --lenient also answers XdndEnter with a status.
// Exits after the drop, or after 30 s.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <time.h>

namespace
{
struct Target
{
    Display* display = nullptr;
    Window window = 0, source = 0;
    FILE* log = nullptr;
    bool lenient = false, sawPosition = false;

    Atom atom (const char* name) const { return XInternAtom (display, name, False); }

    void note (const std::string& line) const
    {
        std::fprintf (log, "%s\n", line.c_str());
        std::fflush (log);
    }

    void send (const char* type, long l1, long l2, long l4) const
    {
        XClientMessageEvent message {};
        message.type = ClientMessage;
        message.display = display;
        message.window = source;
        message.message_type = atom (type);
        message.format = 32;
        message.data.l[0] = static_cast<long> (window);
        message.data.l[1] = l1;
        message.data.l[2] = l2;
        message.data.l[4] = l4;
        XSendEvent (display, source, False, NoEventMask, reinterpret_cast<XEvent*> (&message));
        XFlush (display);
    }

    void accept() const { send ("XdndStatus", 1, 0, static_cast<long> (atom ("XdndActionCopy"))); }

    // Returns true once the drop is complete.
    bool handle (const XEvent& event)
    {
        if (event.type == ClientMessage)
        {
            const auto type = event.xclient.message_type;
            const auto from = static_cast<Window> (event.xclient.data.l[0]);

            if (type == atom ("XdndEnter"))
            {
                source = from;
                sawPosition = false;
                note ("enter");

                if (lenient)
                    accept();
            }
            else if (type == atom ("XdndPosition") && from == source)
            {
                sawPosition = true;
                note ("position");
                accept();
            }
            else if (type == atom ("XdndLeave") && from == source)
            {
                note ("leave");
                source = 0;
            }
            else if (type == atom ("XdndDrop") && from == source)
            {
                // A target that has not accepted a position has not agreed to the drop.
                if (! sawPosition && ! lenient)
                {
                    note ("drop without position");
                    send ("XdndFinished", 0, None, None);
                    return true;
                }

                XConvertSelection (display, atom ("XdndSelection"), atom ("text/uri-list"), atom ("BRUMORA_DROP"), window,
                                   static_cast<Time> (event.xclient.data.l[2]));
                XFlush (display);
            }
        }
        else if (event.type == SelectionNotify && source != 0)
        {
            std::string uris;
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;

            if (event.xselection.property != None
                && XGetWindowProperty (display, window, event.xselection.property, 0, 65536, True, AnyPropertyType, &type, &format, &items,
                                       &after, &data)
                       == Success
                && data != nullptr)
            {
                uris.assign (reinterpret_cast<const char*> (data), items);
                XFree (data);
            }

            for (auto& c : uris)
                if (c == '\r' || c == '\n')
                    c = ' ';

            note ("dropped " + uris);
            send ("XdndFinished", uris.empty() ? 0 : 1, uris.empty() ? None : static_cast<long> (atom ("XdndActionCopy")), 0);
            return true;
        }

        return false;
    }
};

double secondsNow()
{
    timespec now {};
    clock_gettime (CLOCK_MONOTONIC, &now);
    return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) * 1.0e-9;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 6)
    {
        std::fprintf (stderr, "usage: brumora-xdnd-target X Y WIDTH HEIGHT LOG [--lenient]\n");
        return 2;
    }

    Target target;
    target.lenient = argc > 6 && std::strcmp (argv[6], "--lenient") == 0;
    target.log = std::fopen (argv[5], "w");
    target.display = XOpenDisplay (nullptr);

    if (target.log == nullptr || target.display == nullptr)
    {
        std::fprintf (stderr, "brumora-xdnd-target: no log file or no X display\n");
        return 1;
    }

    auto* display = target.display;
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    target.window = XCreateWindow (display, DefaultRootWindow (display), std::atoi (argv[1]), std::atoi (argv[2]),
                                   static_cast<unsigned> (std::atoi (argv[3])), static_cast<unsigned> (std::atoi (argv[4])), 0, CopyFromParent,
                                   InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);

    const long version = 5;
    XChangeProperty (display, target.window, target.atom ("XdndAware"), XA_ATOM, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (&version), 1);
    XSelectInput (display, target.window, StructureNotifyMask);
    XMapRaised (display, target.window);

    for (XEvent event {}; XWindowEvent (display, target.window, StructureNotifyMask, &event), event.type != MapNotify;)
    {
    }

    target.note ("ready");
    const auto end = secondsNow() + 30.0;

    while (secondsNow() < end)
    {
        if (XPending (display) == 0)
        {
            pollfd connection { ConnectionNumber (display), POLLIN, 0 };
            poll (&connection, 1, 50);
            continue;
        }

        XEvent event {};
        XNextEvent (display, &event);

        if (target.handle (event))
        {
            XSync (display, False);
            XCloseDisplay (display);
            std::fclose (target.log);
            return 0;
        }
    }

    target.note ("timed out");
    return 1;
}

/*
 * Opens one X connection on the first call and keeps it in a static for the life of the process.
 * It then interns each window-manager name with only-if-exists False, which creates the atom on
 * the server. Without a reachable display the call does nothing, and later calls find the
 * connection null again.
 */
#include "support/XServerAtoms.h"

#include <X11/Xlib.h>

void createWindowManagerAtoms()
{
    static Display* const display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return;

    const char* const names[] = { "WM_PROTOCOLS",
                                  "WM_TAKE_FOCUS",
                                  "WM_DELETE_WINDOW",
                                  "WM_CHANGE_STATE",
                                  "WM_STATE",
                                  "_NET_WM_PING",
                                  "_NET_WM_WINDOW_TYPE",
                                  "_NET_WM_WINDOW_TYPE_NORMAL",
                                  "_NET_WM_WINDOW_TYPE_COMBO",
                                  "_NET_WM_STATE",
                                  "_NET_WM_STATE_HIDDEN",
                                  "_NET_WM_STATE_FULLSCREEN",
                                  "_NET_FRAME_EXTENTS",
                                  "_NET_WORKAREA",
                                  "_MOTIF_WM_HINTS",
                                  "_NET_WM_ALLOWED_ACTIONS",
                                  "_NET_WM_ACTION_RESIZE",
                                  "_NET_WM_ACTION_FULLSCREEN",
                                  "_NET_WM_ACTION_MINIMIZE",
                                  "_NET_WM_ACTION_CLOSE" };

    for (const auto* name : names)
        XInternAtom (display, name, False);

    // Waits until the server has handled every request, so the atoms exist before the caller opens
    // a window.
    XSync (display, False);
}

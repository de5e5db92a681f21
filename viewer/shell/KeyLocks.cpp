/*
 * Reads the lock keys from the X server's named indicators, over a connection that the first query
 * opens and later ones share.
 */
#include "KeyLocks.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace klr {

namespace {

Display* LockDisplay()
{
    static Display* display = [] {
        return QGuiApplication::platformName() == QLatin1String("xcb") ? XOpenDisplay(nullptr) : nullptr;
    }();
    return display;
}

bool Indicator(Display* d, const char* name)
{
    // With True the name is only looked up and not created, so an indicator unknown to the server
    // reads as off.
    Atom atom = XInternAtom(d, name, True);
    if (atom == None)
        return false;
    Bool on = False;
    if (!XkbGetNamedIndicator(d, atom, nullptr, &on, nullptr, nullptr))
        return false;
    return on != False;
}

} // namespace

bool QueryKeyLocks(bool& caps, bool& num, bool& scroll)
{
    caps = num = scroll = false;
    Display* d = LockDisplay();
    if (!d)
        return false;
    caps = Indicator(d, "Caps Lock");
    num = Indicator(d, "Num Lock");
    scroll = Indicator(d, "Scroll Lock");
    return true;
}

} // namespace klr

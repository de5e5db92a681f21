/*
 * Routes each message box to the installed hook, or to standard error with a default answer, and
 * calls the around callback before and after.
 */
#include "MessageBox.h"

#include <cstdio>
#include <utility>

namespace {
MessageBoxHook& Hook()
{
    // Built on first use, so even another file's static initialiser can install a hook.
    static MessageBoxHook hook;
    return hook;
}

MessageBoxAround& Around()
{
    static MessageBoxAround around;
    return around;
}

int DefaultAnswer(unsigned type)
{
    // Drops the icon bits: 0x21 leaves 1, MB_OKCANCEL.
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    case MB_RETRYCANCEL:
        return IDCANCEL;
    default:
        return IDOK;
    }
}
} // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}

MessageBoxAround SetMessageBoxAround(MessageBoxAround around)
{
    return std::exchange(Around(), std::move(around));
}

int AfxMessageBox(const std::string& text, unsigned type)
{
    // A copy: the box's own event loop may install another one.
    const MessageBoxAround around = Around();
    if (around)
        around(true);
    int answer;
    if (Hook()) {
        answer = Hook()(text, type);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
        answer = DefaultAnswer(type);
    }
    if (around)
        around(false);
    return answer;
}

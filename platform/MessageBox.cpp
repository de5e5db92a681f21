#include "MessageBox.h"

#include <cstdio>
#include <utility>

namespace {
MessageBoxHook& Hook()
{
    static MessageBoxHook hook;
    return hook;
}

int DefaultAnswer(unsigned type)
{
    switch (type & 0x0F) {
    case MB_OKCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_RETRYCANCEL: return IDCANCEL;
    default: return IDOK;
    }
}
} // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}

int AfxMessageBox(const std::string& text, unsigned type)
{
    if (Hook())
        return Hook()(text, type);
    std::fprintf(stderr, "%s\n", text.c_str());
    return DefaultAnswer(type);
}

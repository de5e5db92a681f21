// The message-box hook the engine and the viewer report through. The viewer
// points it at a real message box; tests point it at a recorder. With no hook
// the text goes to standard error and the default answer is returned.
#pragma once
#include <functional>
#include <string>

enum : unsigned {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_YESNO = 0x0004,
    MB_RETRYCANCEL = 0x0005,
    MB_ICONSTOP = 0x0010,
    MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030,
    MB_ICONINFORMATION = 0x0040,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };

using MessageBoxHook = std::function<int(const std::string& text, unsigned type)>;

// Installs hook (an empty function restores the default); returns the previous one.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// Runs around every message box, whatever answers it: with true before the
// box shows, with false once it is answered. The viewer takes its busy
// cursor down meanwhile. Returns the previous one.
using MessageBoxAround = std::function<void(bool bShowing)>;
MessageBoxAround SetMessageBoxAround(MessageBoxAround around);

// Shows text with the buttons and icon of type; returns the button chosen.
int AfxMessageBox(const std::string& text, unsigned type = MB_OK);

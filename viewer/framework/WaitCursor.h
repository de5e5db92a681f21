// The wait cursor of an operation: shown while the object lives, so that it
// goes again on every way out of the operation. No wait cursor stays over a
// message box: it is taken down while the box shows and put back after.
#pragma once

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    bool m_bShown = false;
};

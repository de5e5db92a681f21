// Command targets and command-update objects in the role of the framework's
// message maps: a target keeps a handler per command id and an update
// handler per command id; the main frame routes a command or an update
// request through the active view, its document, its template, the child
// frame, the main frame and the application, and the first target with a
// handler wins.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "WinTypes.h"

// The state an update handler gives a menu item, tool-bar button or control.
class CCmdUI {
public:
    explicit CCmdUI(UINT nID) : m_nID(nID) { }
    void Enable(bool bOn = true)
    {
        m_bEnabled = bOn;
        m_bEnableChanged = true;
    }
    void SetCheck(int nCheck = 1)
    {
        m_nCheck = nCheck;
        m_bCheckChanged = true;
    }
    void SetText(const std::string& text)
    {
        m_strText = text;
        m_bTextChanged = true;
    }

    UINT m_nID;
    bool m_bEnabled = false;
    bool m_bEnableChanged = false;
    int m_nCheck = 0;
    bool m_bCheckChanged = false;
    std::string m_strText;
    bool m_bTextChanged = false;
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Runs the handler of nID; false when this target has none.
    virtual bool OnCommand(UINT nID);
    // Runs the update handler of nID; false when this target has none.
    virtual bool OnUpdateCommand(CCmdUI* pCmdUI);
    // True when this target handles the command nID.
    virtual bool HasCommandHandler(UINT nID) const;

protected:
    void AddCommand(UINT nID, std::function<void()> handler);
    void AddUpdate(UINT nID, std::function<void(CCmdUI*)> handler);

private:
    std::map<UINT, std::function<void()>> m_commands;
    std::map<UINT, std::function<void(CCmdUI*)>> m_updates;
};

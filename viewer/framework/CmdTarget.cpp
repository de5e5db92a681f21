/*
 * Keeps one handler per command id and one per update id in two maps; a lookup that fails returns
 * false, so the caller can try another target.
 */
#include "CmdTarget.h"

bool CCmdTarget::OnCommand(UINT nID)
{
    auto it = m_commands.find(nID);
    if (it == m_commands.end())
        return false;
    auto handler = it->second; // the handler may change the map
    handler();
    return true;
}

bool CCmdTarget::OnUpdateCommand(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return false;
    auto it = m_updates.find(pCmdUI->m_nID);
    if (it == m_updates.end())
        return false;
    // Runs in place, without a copy, so an update handler must not replace its own entry.
    it->second(pCmdUI);
    return true;
}

bool CCmdTarget::HasCommandHandler(UINT nID) const
{
    return m_commands.count(nID) != 0;
}

void CCmdTarget::AddCommand(UINT nID, std::function<void()> handler)
{
    // A second handler for the same id replaces the first.
    m_commands[nID] = std::move(handler);
}

void CCmdTarget::AddUpdate(UINT nID, std::function<void(CCmdUI*)> handler)
{
    m_updates[nID] = std::move(handler);
}

/*
 * Builds a row of label panes and keeps each pane's id, style and width beside its label.
 * SetIndicators makes the panes and has to run first, since the calls that take an index turn away
 * one outside the row. ApplyPane carries the stored style and width to the label, while
 * SetPaneText may widen the label without changing the stored width.
 */
#include "StatusBar.h"

#include <QLabel>

#include <algorithm>

#include "AnsiText.h"
#include "FrameworkIds.h"

namespace {

// The text serves only to measure a pane. An id without a case gives an empty string, so its pane
// starts with no text width.
const char* IndicatorText(UINT id)
{
    switch (id) {
    case ID_INDICATOR_CAPS:
        return "CAP";
    case ID_INDICATOR_NUM:
        return "NUM";
    case ID_INDICATOR_SCRL:
        return "SCRL";
    default:
        return "";
    }
}

// Room the pane's frame takes beside its text width.
constexpr int kPaneBorder = 6;

} // namespace

CStatusBar::CStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
}

bool CStatusBar::SetIndicators(const std::vector<UINT>& ids)
{
    // Deleting a label also takes it off the bar, so a second call starts with no old panes.
    for (Pane& p : m_panes)
        delete p.label;
    m_panes.clear();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        auto* label = new QLabel(this);
        Pane pane {ids[i], i == 0 ? UINT(SBPS_NOBORDERS | SBPS_STRETCH) : UINT(SBPS_NORMAL),
                   label->fontMetrics().horizontalAdvance(QString::fromLatin1(IndicatorText(ids[i]))), label};
        if (i == 0) {
            label->setText(QStringLiteral("Ready"));
            addWidget(label, 1);
        } else {
            addPermanentWidget(label);
        }
        m_panes.push_back(pane);
        ApplyPane(pane, i == 0);
    }
    return true;
}

void CStatusBar::ApplyPane(const Pane& pane, bool first)
{
    // Pane 0 gets no fixed width, so it can stretch; its stored style and width have no effect
    // here.
    if (first) {
        pane.label->setFrameStyle(QFrame::NoFrame);
        return;
    }
    pane.label->setFrameStyle(QFrame::Panel | ((pane.style & SBPS_POPOUT) ? QFrame::Raised : QFrame::Sunken));
    pane.label->setAlignment(Qt::AlignCenter);
    pane.label->setFixedWidth(pane.width + kPaneBorder);
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Pane& p = m_panes[static_cast<std::size_t>(nIndex)];
    p.id = nID;
    p.style = nStyle;
    p.width = cxWidth;
    // This sets the label back to cxWidth, so a pane that SetPaneText had widened shrinks until
    // its text is set again.
    ApplyPane(p, nIndex == 0);
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    if (nIndex < 0 || nIndex >= GetCount()) {
        nID = nStyle = 0;
        cxWidth = 0;
        return;
    }
    const Pane& p = m_panes[static_cast<std::size_t>(nIndex)];
    nID = p.id;
    nStyle = p.style;
    cxWidth = p.width;
}

bool CStatusBar::SetPaneText(int nIndex, const std::string& text, bool bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return false;
    const Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    QLabel* label = pane.label;
    // With the border of 6, a pane given width 30 becomes 56 wide for text that needs 50, and
    // stays at 36 for text that needs 20.
    label->setText(klr::FromAnsi(text));
    // A pane is at least as wide as it was given, and as wide as its text
    // needs: a long page count is never cut.
    if (nIndex != 0)
        label->setFixedWidth(std::max(pane.width, label->fontMetrics().horizontalAdvance(label->text())) + kPaneBorder);
    // repaint draws at once instead of waiting for the event loop, so the text shows even during a
    // long operation.
    if (bUpdate)
        label->repaint();
    return true;
}

std::string CStatusBar::GetPaneText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return {};
    return klr::ToAnsi(m_panes[static_cast<std::size_t>(nIndex)].label->text());
}

int CStatusBar::CommandToIndex(UINT nID) const
{
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == nID)
            return static_cast<int>(i);
    return -1;
}

QLabel* CStatusBar::PaneLabel(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_panes[static_cast<std::size_t>(nIndex)].label;
}

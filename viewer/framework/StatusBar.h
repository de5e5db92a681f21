// A status bar of panes with ids, styles and widths. Pane 0 stretches and
// shows the idle text; the other panes have the widths they are given.
#pragma once
#include <string>
#include <vector>

#include <QStatusBar>

#include "WinTypes.h"

class QLabel;

enum : UINT { SBPS_NORMAL = 0x0000, SBPS_NOBORDERS = 0x0100, SBPS_POPOUT = 0x0200, SBPS_STRETCH = 0x0800 };

class CStatusBar : public QStatusBar {
public:
    explicit CStatusBar(QWidget* parent = nullptr);

    // One pane per id, each as wide as its id's indicator text.
    bool SetIndicators(const std::vector<UINT>& ids);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    bool SetPaneText(int nIndex, const std::string& text, bool bUpdate = true);
    std::string GetPaneText(int nIndex) const;
    // Index of the first pane with id nID, -1 when there is none.
    int CommandToIndex(UINT nID) const;
    QLabel* PaneLabel(int nIndex) const;

private:
    struct Pane {
        UINT id;
        UINT style;
        int width;
        QLabel* label;
    };
    void ApplyPane(const Pane& pane, bool first);
    std::vector<Pane> m_panes;
};

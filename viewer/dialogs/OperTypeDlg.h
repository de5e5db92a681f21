// The operation-type dialog of tech-20 reports: the report's operation
// names in a sorted list; OK gives the code of the chosen name.
#pragma once
#include <string>

#include "Dialog.h"

class COperationMap;
class QListWidget;
class QPushButton;

class COperTypeDlg : public CDialog {
public:
    explicit COperTypeDlg(QWidget* parent = nullptr);
    ~COperTypeDlg() override;

    // The operation types to list; before DoModal. Not owned.
    void SetOperationMap(const COperationMap* pOperations) { m_pOperations = pOperations; }
    // The chosen operation's code; 0 for none. Read after IDOK.
    WORD GetSelectedCode() const { return m_nSelectedCode; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(bool bSaveAndValidate) override;
    void OnDblClkOperationList();

    // Adds a name where the sorted list puts it: ignoring letter case,
    // after the names equal to it.
    void AddString(const std::string& name);

    const COperationMap* m_pOperations = nullptr;
    WORD m_nSelectedCode = 0;
    QListWidget* m_wndList = nullptr; // control 1009
    std::string m_strSelected;

    QPushButton* m_pOK = nullptr;
    QPushButton* m_pCancel = nullptr;
};

// The filter dialog: one owner-drawn box per level of the report's level
// tree; picking a value at one level refills the levels below it with that
// value's children. On OK the chosen id of every level (0 for none) is kept
// for GetResult.
#pragma once
#include <string>

#include "Dialog.h"
#include "KlComboBox.h"

class CKlRepObj;
class CLevelMap;
class QLabel;
class QPushButton;

class CFilterDlg : public CDialog {
public:
    explicit CFilterDlg(QWidget* parent = nullptr);
    ~CFilterDlg() override;

    // The report whose level tree and level names the dialog shows; before
    // DoModal.
    void SetReport(const CKlRepObj* pReport);
    // Copies the six chosen ids (0 = level not filtered); nothing for NULL.
    void GetResult(int* pResult) const;

    // IDOK, IDCANCEL, or 0 when the report has no levels.
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(bool bSaveAndValidate) override;

    // A new selection in the box of level 1..6.
    void OnSelChangeLevel(int nLevel);

    static constexpr int kLevels = 6;
    static constexpr int kBoxIds[kLevels] = {1005, 1010, 1011, 1012, 1013, 1014};
    static constexpr int kLabelIds[kLevels] = {1006, 1007, 1008, 1009, 1015, 1016};

    short m_nLevelCount = 0;
    const CLevelMap* m_pLevels = nullptr;
    const CKlRepObj* m_pReport = nullptr;
    int m_nResult[kLevels] = {};
    BOOL m_bLevelHasIds[kLevels] = {};
    CKlComboBox m_cbLevel[kLevels];
    int m_nSelectedId[kLevels] = {};
    std::string m_strLevelLabel[kLevels];

    QLabel* m_pLabel[kLevels] = {}; // controls 1006 .. 1016
    QPushButton* m_pOK = nullptr;
    QPushButton* m_pCancel = nullptr;
};

// The Find dialog: the text to find (with the find history in its list),
// the direction and the letter case. Leaving the find-what box or choosing
// a history entry puts the text at the front of the find history of the
// services it is made with.
#pragma once
#include <string>

#include "Dialog.h"
#include "FrameServices.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CFindDlg : public CDialog {
public:
    explicit CFindDlg(klr::FrameServices& services, QWidget* parent = nullptr);
    ~CFindDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(bool bSaveAndValidate) override;

    // The find-what box lost the keyboard focus.
    void OnKillFocusFindWhat();
    // A list entry of the find-what box was chosen (its position).
    void OnSelEndOkFindWhat(int nIndex);

    QComboBox* m_wndFindWhat = nullptr; // control 1004
    int m_nDirection = 1; // 0 "&Up" (1001), 1 "&Down" (1002)
    std::string m_strFindWhat;
    BOOL m_bMatchCase = FALSE; // control 1003

    QCheckBox* m_pMatchCase = nullptr;
    QRadioButton* m_pUp = nullptr;
    QRadioButton* m_pDown = nullptr;
    QPushButton* m_pFind = nullptr;
    QPushButton* m_pCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing the dialog takes the focus from the find-what box too.
    void done(int r) override;

private:
    klr::FrameServices& m_services;
    bool FindWhatHasFocus() const;
    void FitControls(QLabel* label, QGroupBox* group);
};

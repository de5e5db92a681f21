// The print-progress window: document, page, printer and port of the
// running job, and a Cancel button that sets the process-wide user-abort
// flag the print loop's abort procedure reads.
#pragma once
#include <string>

#include <QDialog>

class QLabel;

class CPrintingDialog : public QDialog {
public:
    // Creates the modeless window over the main window and clears the
    // user-abort flag.
    explicit CPrintingDialog(QWidget* pParent);

    // The value fields 201 (document), 202 (printer), 203 (port), 204 (page).
    void SetDlgItemText(int nID, const std::string& text);
    std::string GetDlgItemText(int nID) const;
    // Cancel (its button, Esc, the close box): sets the user-abort flag and
    // ends the dialog.
    void OnCancel();
    // Puts the dialog at the centre of a window.
    void CenterOver(QWidget* pWindow);

    void reject() override { OnCancel(); }

private:
    QLabel* Field(int nID) const;
    QLabel* m_pDocument;
    QLabel* m_pPrinter;
    QLabel* m_pPort;
    QLabel* m_pPage;
};

namespace klr {
// The user-abort flag of the running print job.
bool UserAbort();
void SetUserAbort(bool bAbort);
// The abort procedure: handles waiting events one at a time while the
// user-abort flag is clear; false when the flag is set.
bool AbortProc();
} // namespace klr

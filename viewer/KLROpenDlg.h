// The report-open dialog: a file dialog with a Description pane that shows
// the title of the report selected in the file list, or nothing when the
// selected file is no report.
#pragma once
#include <string>

#include <QFileDialog>

#include "WinTypes.h"

class QLabel;
namespace klr {
class FrameServices;
}
class QPushButton;

// Flags of the dialog, with the meaning the open and save dialogs give them.
enum : DWORD {
    OFN_READONLY = 0x00000001,
    OFN_OVERWRITEPROMPT = 0x00000002, // save: ask before replacing a file
    OFN_HIDEREADONLY = 0x00000004, // no read-only check box
    OFN_NOCHANGEDIR = 0x00000008,
    OFN_SHOWHELP = 0x00000010, // a Help button
    OFN_ENABLEHOOK = 0x00000020,
    OFN_ENABLETEMPLATE = 0x00000040,
    OFN_PATHMUSTEXIST = 0x00000800,
    OFN_FILEMUSTEXIST = 0x00001000, // open: only an existing file
};

// What the dialog is set up from.
struct OPENFILENAME {
    QWidget* hwndOwner = nullptr;
    // Filters in the list form: each name and each pattern ends with a NUL.
    std::string lpstrFilter;
    DWORD nMaxCustFilter = 0; // counts the filters appended to the list
    std::string lpstrTitle;
    std::string lpstrDefExt;
    DWORD Flags = 0;
    // Receives the chosen file's full path; the dialog's own buffer unless
    // the caller gives one. Its content on entry is the proposed name.
    std::string* lpstrFile = nullptr;
    // Receives the chosen file's name without its folder.
    std::string* lpstrFileTitle = nullptr;
};

class CKLROpenDlg : public QFileDialog {
public:
    // services: the main frame's Help.
    CKLROpenDlg(klr::FrameServices& services, bool bOpenFileDialog, const char* lpszDefExt, DWORD dwFlags,
                const char* lpszFilter, QWidget* pParentWnd);
    ~CKLROpenDlg() override;

    // Sets the dialog up from m_ofn and runs it; IDOK with the chosen path
    // in *m_ofn.lpstrFile, or IDCANCEL.
    int DoModal();
    // Sets the dialog up from m_ofn without running it.
    void ApplyOpenFileName();

    // A name in use elsewhere: 0 lets the dialog refuse it. Files here are
    // never locked against other readers, so the dialog does not ask.
    virtual UINT OnShareViolation(const std::string& path);
    // False accepts the chosen name; true keeps the dialog open.
    virtual bool OnFileNameOK();
    // The selection of the file list changed to path (empty: none).
    virtual void OnLBSelChangedNotify(const std::string& path);
    // The user typed text as the file name: the description becomes that of
    // the file it names (empty for a name that is no report).
    void OnFileNameEdited(const QString& text);

    // The title of the report at path, or the empty text when it is none.
    static std::string ReadReportDescription(const std::string& path);

    klr::FrameServices& m_services;
    OPENFILENAME m_ofn;
    bool m_bOpenFileDialog;
    std::string m_strFilter;
    std::string m_szFileTitle;
    std::string m_szFileName;
    UINT m_nIDHelp;

    QLabel* m_pDescription = nullptr; // control 1006
    QPushButton* m_pHelp = nullptr; // control 1038, with OFN_SHOWHELP

protected:
    // OK: a name that OnFileNameOK refuses keeps the dialog open.
    void accept() override;

private:
    void OnHelp();
    void OnFilterSelected(const QString& filter);
    QStringList m_patternsOfFilter; // the list's pattern of each shown filter
};

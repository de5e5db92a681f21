// The report-open dialog, laid out as the system's open dialog of old: the
// file name, the files of the current folder, the folder's path with its
// subfolders, the file types and the drives, and a Description pane that
// shows the title of the report selected in the file list, or nothing when
// the selected file is no report. The lists hold the names' own bytes, so
// that a name that is no UTF-8 (shown with replacement characters) is
// listed and chosen as it is.
#pragma once
#include <string>
#include <vector>

#include <QStringList>

#include "Dialog.h"
#include "WinTypes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
namespace klr {
class FrameServices;
}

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

class CKLROpenDlg : public CDialog {
public:
    // services: the main frame's Help.
    CKLROpenDlg(klr::FrameServices& services, bool bOpenFileDialog, const char* lpszDefExt, DWORD dwFlags,
                const char* lpszFilter, QWidget* pParentWnd);
    ~CKLROpenDlg() override;

    // Sets the dialog up from m_ofn and runs it; IDOK with the chosen path
    // in *m_ofn.lpstrFile, or IDCANCEL.
    int DoModal() override;
    // Sets the dialog up from m_ofn without running it.
    void ApplyOpenFileName();

    // The folder the lists show (the bytes of its full path), and a move to
    // another one (relative to the current folder of the program).
    const std::string& Directory() const { return m_strDirectory; }
    void SetDirectory(const std::string& folder);
    // The file types as the type list shows them.
    QStringList NameFilters() const;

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
    // OK: a folder named is opened, a pattern typed lists its files, a file
    // is chosen when it may be (it exists where it must, the user agrees to
    // replace it when asked, OnFileNameOK accepts it).
    void OnOK() override;

    // The title of the report at path, or the empty text when it is none.
    static std::string ReadReportDescription(const std::string& path);

protected:
    // Enter in the file list chooses the file, in the folder list opens the
    // folder; neither goes on to the OK button.
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    klr::FrameServices& m_services;
    OPENFILENAME m_ofn;
    bool m_bOpenFileDialog;
    std::string m_strFilter;
    std::string m_szFileTitle;
    std::string m_szFileName;
    UINT m_nIDHelp;

    QLineEdit* m_pFileName = nullptr; // control 1152
    QListWidget* m_pFiles = nullptr; // control 1120
    QLabel* m_pFolder = nullptr; // control 1088
    QListWidget* m_pFolders = nullptr; // control 1121
    QComboBox* m_pTypes = nullptr; // control 1136
    QComboBox* m_pDrives = nullptr; // control 1137
    QPushButton* m_pOK = nullptr; // control 1
    QCheckBox* m_pReadOnly = nullptr; // control 1040, hidden by OFN_HIDEREADONLY
    QLabel* m_pDescription = nullptr; // control 1006
    QPushButton* m_pHelp = nullptr; // control 1038, with OFN_SHOWHELP

private:
    // Reads the current folder again into both lists.
    void FillLists();
    void OnFileSelectionChanged();
    void OnFolderActivated(QListWidgetItem* item);
    void OnHelp();
    // The bytes of the path the name field's text names: the selected
    // file's own bytes while the field shows its name.
    std::string PathOfText(const QString& text) const;

    std::vector<std::vector<std::string>> m_patternsOfType; // each shown type's patterns
    std::string m_strTypedPattern; // a pattern typed as the file name
    std::string m_strDirectory;
    std::string m_strChosen;
};

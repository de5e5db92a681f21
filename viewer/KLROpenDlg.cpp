/*
 * Sets up a Qt file dialog from an OPENFILENAME structure, runs it modally and writes the chosen
 * path back through the structure's pointers. The constructor fills m_ofn, adds the Description
 * pane and connects the signals; a caller may still change m_ofn until DoModal, which applies it
 * just before the dialog runs. While the dialog is open, selecting or typing a name reads that
 * file's header and shows its title. The filter code relies on m_patternsOfFilter having the same
 * order as the dialog's name filters.
 */
#include "KLROpenDlg.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "AnsiText.h"
#include "Commands.h"
#include "DocObj.h"
#include "FrameServices.h"
#include "HeaderProbe.h"
#include "MessageBox.h"
#include "ReportProbe.h"

namespace {

constexpr UINT kHelpOpenDialog = 1536;
constexpr UINT kHelpSaveDialog = 28677;

// Splits a filter list of the NUL form into (name, pattern) pairs.
std::vector<std::pair<std::string, std::string>> SplitFilterList(const std::string& list)
{
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos < list.size()) {
        std::size_t nul = list.find('\0', pos);
        // A last part without its closing NUL still counts; pos then passes the end and the loop
        // stops.
        if (nul == std::string::npos)
            nul = list.size();
        if (nul == pos)
            break; // an empty part ends the list
        parts.push_back(list.substr(pos, nul - pos));
        pos = nul + 1;
    }
    std::vector<std::pair<std::string, std::string>> filters;
    // Parts pair up as name, pattern, name, pattern. A last name without a pattern is dropped:
    // three parts give one pair.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        filters.emplace_back(parts[i], parts[i + 1]);
    return filters;
}

} // namespace

CKLROpenDlg::CKLROpenDlg(klr::FrameServices& services, bool bOpenFileDialog, const char* lpszDefExt, DWORD dwFlags,
                         const char* lpszFilter, QWidget* pParentWnd)
    : QFileDialog(pParentWnd),
      m_services(services),
      m_bOpenFileDialog(bOpenFileDialog),
      m_nIDHelp(bOpenFileDialog ? kHelpOpenDialog : kHelpSaveDialog)
{
    // The grid layout, name edit, button box and file model looked up in this class belong to Qt's
    // own dialog; a native one would not offer them.
    setOption(QFileDialog::DontUseNativeDialog);
    // Results land in the dialog's own strings unless the caller points these elsewhere before
    // DoModal.
    m_ofn.lpstrFile = &m_szFileName;
    m_ofn.lpstrFileTitle = &m_szFileTitle;
    m_ofn.lpstrDefExt = lpszDefExt ? lpszDefExt : "";
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    // ApplyOpenFileName adds the Help button from this flag, so there is none when the frame does
    // not handle ID_HELP.
    if (m_services.HasCommandHandler(ID_HELP))
        m_ofn.Flags |= OFN_SHOWHELP;
    if (lpszFilter) {
        m_strFilter = lpszFilter;
        // "Reports|*.KLR||" becomes the parts "Reports" and "*.KLR" and then an empty part, which
        // ends the list for SplitFilterList.
        for (char& c : m_strFilter)
            if (c == '|')
                c = '\0';
        // A string assignment keeps the NULs inside; going through a plain C string would cut the
        // list after its first name.
        m_ofn.lpstrFilter = m_strFilter;
    }

    // The Description pane below the lists.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        // Taken before anything is added, so that the label and the pane share one new row.
        int row = grid->rowCount();
        grid->addWidget(new QLabel(QStringLiteral("Description"), this), row, 0);
        m_pDescription = new QLabel(this);
        m_pDescription->setObjectName(QStringLiteral("1006"));
        m_pDescription->setFrameShape(QFrame::StyledPanel);
        // The title comes from the file: as plain text, characters such as < show as they are
        // instead of being read as markup.
        m_pDescription->setTextFormat(Qt::PlainText);
        m_pDescription->setMinimumHeight(2 * fontMetrics().height());
        m_pDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_pDescription->setWordWrap(true);
        grid->addWidget(m_pDescription, row, 1, 1, grid->columnCount() - 1);
    }
    connect(this, &QFileDialog::currentChanged, this,
            [this](const QString& path) { OnLBSelChangedNotify(QFile::encodeName(path).toStdString()); });
    // A typed name is the file OK opens: the description follows it.
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { OnFileNameEdited(text); });
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& f) { OnFilterSelected(f); });
}

CKLROpenDlg::~CKLROpenDlg() = default;

// May run more than once, as DoModal calls it even after a caller has: the pattern list is rebuilt
// and the Help button is added only once.
void CKLROpenDlg::ApplyOpenFileName()
{
    // The window flags are passed along because setParent without them resets them, and the dialog
    // would become a child embedded in its owner.
    if (m_ofn.hwndOwner && m_ofn.hwndOwner != parentWidget())
        setParent(m_ofn.hwndOwner, windowFlags());
    setWindowTitle(klr::FromAnsi(m_ofn.lpstrTitle.empty() ? std::string(m_bOpenFileDialog ? "Open" : "Save As")
                                                          : m_ofn.lpstrTitle));
    if (m_bOpenFileDialog) {
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode((m_ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    } else {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        // Qt asks before replacing a file unless told not to, hence the inverted flag.
        setOption(QFileDialog::DontConfirmOverwrite, !(m_ofn.Flags & OFN_OVERWRITEPROMPT));
    }
    // ".KLR" and "KLR" both give the suffix "KLR"; one leading dot is dropped.
    std::string ext = m_ofn.lpstrDefExt;
    if (!ext.empty() && ext.front() == '.')
        ext.erase(0, 1);
    setDefaultSuffix(klr::FromAnsi(ext));

    QStringList names;
    m_patternsOfFilter.clear();
    for (const auto& [name, pattern] : SplitFilterList(m_ofn.lpstrFilter)) {
        QString shown = klr::FromAnsi(name);
        QString patterns = klr::FromAnsi(pattern);
        // Qt wants spaces between patterns: the name "Data" with "*.a;*.b" is shown as "Data (*.a
        // *.b)". A name that already ends with its patterns in parentheses is left alone.
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The dialog takes the patterns from the parentheses of the name.
        if (!shown.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            shown += QStringLiteral(" (") + patterns + QLatin1Char(')');
        // Both lists grow together, as OnFilterSelected uses a filter's index in one to find its
        // patterns in the other.
        names << shown;
        m_patternsOfFilter << patterns;
    }
    if (!names.isEmpty()) {
        setNameFilters(names);
        selectNameFilter(names.front());
        // filterSelected reports only the user's choice, so the first filter is handled here. It
        // must follow selectNameFilter, which gives the file model its own patterns.
        OnFilterSelected(names.front());
    }

    if (m_pHelp == nullptr && (m_ofn.Flags & OFN_SHOWHELP)) {
        if (auto* box = findChild<QDialogButtonBox*>()) {
            m_pHelp = box->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
            m_pHelp->setObjectName(QStringLiteral("1038"));
            connect(m_pHelp, &QPushButton::clicked, this, [this] { OnHelp(); });
        }
    }
    // The buffer also receives the result, so a second DoModal proposes the path chosen in the
    // first.
    if (m_ofn.lpstrFile && !m_ofn.lpstrFile->empty())
        selectFile(QFile::decodeName(m_ofn.lpstrFile->c_str()));
}

int CKLROpenDlg::DoModal()
{
    ApplyOpenFileName();
    // On cancel both buffers keep what they held before.
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return IDCANCEL;
    const QString chosen = selectedFiles().front();
    if (m_ofn.lpstrFile)
        *m_ofn.lpstrFile = QFile::encodeName(chosen).toStdString();
    if (m_ofn.lpstrFileTitle)
        *m_ofn.lpstrFileTitle = QFile::encodeName(QFileInfo(chosen).fileName()).toStdString();
    return IDOK;
}

UINT CKLROpenDlg::OnShareViolation(const std::string&)
{
    return 0;
}

bool CKLROpenDlg::OnFileNameOK()
{
    return false;
}

void CKLROpenDlg::accept()
{
    // The hook runs ahead of QFileDialog::accept, so the checks there, such as the question before
    // a file is replaced, have not happened yet.
    if (OnFileNameOK())
        return;
    QFileDialog::accept();
}

void CKLROpenDlg::OnLBSelChangedNotify(const std::string& path)
{
    // Only a file of the file list counts: moving through the folders leaves
    // the description as it is.
    if (path.empty() || QFileInfo(QFile::decodeName(path.c_str())).isDir())
        return;
    if (m_pDescription)
        m_pDescription->setText(klr::FromAnsi(ReadReportDescription(path)));
}

// Runs for typing only, since textEdited is not sent when the program changes the text. A relative
// name is resolved in the folder shown and an absolute one is kept. Unlike a selection in the
// list, an empty name clears the pane.
void CKLROpenDlg::OnFileNameEdited(const QString& text)
{
    std::string path;
    if (!text.isEmpty())
        path = QFile::encodeName(QDir(directory()).absoluteFilePath(text)).toStdString();
    if (m_pDescription)
        m_pDescription->setText(path.empty() ? QString() : klr::FromAnsi(ReadReportDescription(path)));
}

std::string CKLROpenDlg::ReadReportDescription(const std::string& path)
{
    CDocObj header;
    if (!klr::ProbeReportHeader(path, header))
        return {};
    return header.m_strTitle;
}

void CKLROpenDlg::OnHelp()
{
    m_services.DispatchCommand(ID_HELP);
}

void CKLROpenDlg::OnFilterSelected(const QString& filter)
{
    // "*.*" stands for every file, also those without a dot in their name.
    int index = nameFilters().indexOf(filter);
    // A filter that ApplyOpenFileName did not set up has no patterns here.
    if (index < 0 || index >= m_patternsOfFilter.size())
        return;
    // Whole patterns are compared, so "*.KLR *.*" matches but "*.*x" does not.
    if (m_patternsOfFilter[index].split(QLatin1Char(' ')).contains(QStringLiteral("*.*")))
        if (auto* model = findChild<QFileSystemModel*>())
            model->setNameFilters({QStringLiteral("*")});
}

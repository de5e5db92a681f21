/*
 * Runs a file dialog over lists that it fills from the folder itself. DoModal copies m_ofn into
 * the controls through ApplyOpenFileName, which ends in SetDirectory and so in FillLists; user
 * actions then come in as signals or through eventFilter. OnOK either moves the lists on (a folder
 * or a pattern) or stores m_strChosen and closes, and DoModal hands that path back through m_ofn.
 * FillLists reads m_strDirectory, m_strTypedPattern and the chosen type, so these must be set
 * before it runs. Names are carried as bytes in the item data, and the shown text is for display.
 */
#include "KLROpenDlg.h"

#include <algorithm>
#include <climits>
#include <filesystem>

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "AnsiText.h"
#include "FrameworkIds.h"
#include "DocObj.h"
#include "FrameServices.h"
#include "HeaderProbe.h"
#include "MessageBox.h"
#include "NativePath.h"

namespace {

constexpr UINT kHelpOpenDialog = 1536;
constexpr UINT kHelpSaveDialog = 28677;
// Dialog template 1536: 550 x 209 dialog units.
constexpr int kTemplateWidth = 550;
constexpr int kTemplateHeight = 209;
// The bytes of a name, kept in each list item.
constexpr int kBytesRole = Qt::UserRole;

// Splits a filter list of the NUL form into (name, pattern) pairs.
std::vector<std::pair<std::string, std::string>> SplitFilterList(const std::string& list)
{
    // "Reports\0*.KLR\0All\0*.*\0" gives four parts and so two pairs. A last part without its NUL
    // runs to the end of the list.
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos < list.size()) {
        std::size_t nul = list.find('\0', pos);
        if (nul == std::string::npos)
            nul = list.size();
        if (nul == pos)
            break; // an empty part ends the list
        parts.push_back(list.substr(pos, nul - pos));
        pos = nul + 1;
    }
    std::vector<std::pair<std::string, std::string>> filters;
    // A name left without a pattern is dropped: the parts A, *.a, B give only the pair (A, *.a).
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        filters.emplace_back(parts[i], parts[i + 1]);
    return filters;
}

// The patterns of a filter ("*.KLR;*.DAT" or with spaces).
std::vector<std::string> SplitPatterns(const std::string& patterns)
{
    std::vector<std::string> out;
    std::string current;
    // The added ';' closes the last pattern, which would otherwise stay in current. Separators in
    // a row give no empty pattern.
    for (char c : patterns + ';') {
        if (c == ';' || c == ' ') {
            if (!current.empty())
                out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return out;
}

// Whether name matches one of patterns, letter case ignored; "*.*" and
// "*" take every name, also one without a dot. No patterns: every name.
bool Matches(const std::string& name, const std::vector<std::string>& patterns)
{
    if (patterns.empty())
        return true;
    // fnmatch alone would want a dot in the name for "*.*", so that pattern is tested as plain
    // text first.
    for (const std::string& p : patterns)
        if (p == "*.*" || p == "*" || ::fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            return true;
    return false;
}

// For display only: bytes that do not decode are replaced, so the result may not lead back to the
// same file.
QString Shown(const std::string& bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

bool IsFolder(const std::string& path)
{
    // stat follows links, so a link to a folder counts as a folder. A path that cannot be examined
    // counts as none.
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0;
}

std::string CurrentFolder()
{
    char buffer[PATH_MAX];
    // Falls back to the root when the working folder cannot be read, so the result is an absolute
    // path either way.
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

std::string Join(const std::string& folder, const std::string& name)
{
    // The root already ends in its slash: "/" and "a" give "/a", "/home" and "a" give "/home/a".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool ByShownName(const std::string& a, const std::string& b)
{
    const int c = Shown(a).compare(Shown(b), Qt::CaseInsensitive);
    // Names that differ only in letter case, or that look alike once decoded, are ordered by their
    // bytes, so the order does not depend on how readdir returns them.
    return c != 0 ? c < 0 : a < b;
}

QLabel* Label(QWidget* parent, const char* text, const QRect& rect, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    // In its place, at least as large as its text in the dialog's font.
    label->setGeometry(QRect(rect.topLeft(), rect.size().expandedTo(label->sizeHint())));
    // The buddy gets the focus when the label's mnemonic key is pressed.
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

} // namespace

// Builds the controls and their connections but leaves the type list and the folder lists empty;
// ApplyOpenFileName fills those, so m_ofn can still be changed between construction and DoModal.
// The controls are children of the dialog, which deletes them.
CKLROpenDlg::CKLROpenDlg(klr::FrameServices& services, bool bOpenFileDialog, const char* lpszDefExt, DWORD dwFlags,
                         const char* lpszFilter, QWidget* pParentWnd)
    : CDialog(pParentWnd, kTemplateWidth, kTemplateHeight),
      m_services(services),
      m_bOpenFileDialog(bOpenFileDialog),
      m_nIDHelp(bOpenFileDialog ? kHelpOpenDialog : kHelpSaveDialog)
{
    // Both results go to the dialog's own strings unless the caller points them elsewhere. Strings
    // of the caller must live until DoModal has returned.
    m_ofn.lpstrFile = &m_szFileName;
    m_ofn.lpstrFileTitle = &m_szFileTitle;
    m_ofn.lpstrDefExt = lpszDefExt ? lpszDefExt : "";
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    if (m_services.HasCommandHandler(ID_HELP))
        m_ofn.Flags |= OFN_SHOWHELP;
    if (lpszFilter) {
        m_strFilter = lpszFilter;
        // lpszFilter ends at its first NUL, so it separates its parts with '|'. "Reports|*.KLR|"
        // becomes the NUL form that SplitFilterList reads; std::string keeps the NULs inside.
        for (char& c : m_strFilter)
            if (c == '|')
                c = '\0';
        m_ofn.lpstrFilter = m_strFilter;
    }

    // The controls of template 1536, in its places.
    m_pFileName = new QLineEdit(this);
    // The object name is the control number as text, by which findChild can find the control.
    m_pFileName->setObjectName(QStringLiteral("1152"));
    m_pFileName->setGeometry(DluRect(6, 16, 141, 12));
    Label(this, "File &Name:", DluRect(6, 2, 76, 9), m_pFileName)->setObjectName(QStringLiteral("1090"));
    m_pFiles = new QListWidget(this);
    m_pFiles->setObjectName(QStringLiteral("1120"));
    m_pFiles->setGeometry(DluRect(6, 32, 141, 147));
    m_pFolders = new QListWidget(this);
    m_pFolders->setObjectName(QStringLiteral("1121"));
    m_pFolders->setGeometry(DluRect(151, 48, 395, 135));
    Label(this, "&Directories:", DluRect(152, 39, 92, 9), m_pFolders);
    m_pFolder = Label(this, "", DluRect(193, 39, 299, 9));
    m_pFolder->setObjectName(QStringLiteral("1088"));
    m_pFolder->setTextFormat(Qt::PlainText);
    m_pTypes = new QComboBox(this);
    m_pTypes->setObjectName(QStringLiteral("1136"));
    m_pTypes->setGeometry(DluRect(6, 193, 141, 13));
    Label(this, "List Files of &Type:", DluRect(6, 183, 90, 9), m_pTypes)->setObjectName(QStringLiteral("1089"));
    m_pDrives = new QComboBox(this);
    m_pDrives->setObjectName(QStringLiteral("1137"));
    m_pDrives->setGeometry(DluRect(154, 193, 162, 13));
    // The root is the one entry; its item data is the path that the activated handler gives to
    // SetDirectory.
    m_pDrives->addItem(QStringLiteral("/"), QByteArray("/"));
    Label(this, "Dri&ves:", DluRect(153, 183, 92, 9), m_pDrives)->setObjectName(QStringLiteral("1091"));
    m_pOK = new QPushButton(QStringLiteral("OK"), this);
    m_pOK->setObjectName(QStringLiteral("1"));
    m_pOK->setGeometry(DluRect(497, 0, 50, 14));
    m_pOK->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    cancel->setGeometry(DluRect(497, 16, 50, 14));
    m_pReadOnly = new QCheckBox(QStringLiteral("&Read Only"), this);
    m_pReadOnly->setObjectName(QStringLiteral("1040"));
    m_pReadOnly->setGeometry(DluRect(338, 194, 50, 12));
    Label(this, "Description", DluRect(152, 2, 38, 8));
    m_pDescription = new QLabel(this);
    m_pDescription->setObjectName(QStringLiteral("1006"));
    m_pDescription->setGeometry(DluRect(152, 11, 339, 25));
    m_pDescription->setFrameShape(QFrame::StyledPanel);
    m_pDescription->setTextFormat(Qt::PlainText);
    m_pDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pDescription->setWordWrap(true);
    setTabOrder(m_pFileName, m_pFiles);
    setTabOrder(m_pFiles, m_pFolders);
    setTabOrder(m_pFolders, m_pTypes);
    setTabOrder(m_pTypes, m_pDrives);
    setTabOrder(m_pDrives, m_pOK);
    setTabOrder(m_pOK, cancel);

    // Without the filter on both lists, Enter in them would not reach the handling in eventFilter.
    m_pFiles->installEventFilter(this);
    m_pFolders->installEventFilter(this);
    connect(m_pOK, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pFiles, &QListWidget::itemSelectionChanged, this, [this] { OnFileSelectionChanged(); });
    connect(m_pFiles, &QListWidget::itemActivated, this, [this](QListWidgetItem*) { OnOK(); });
    connect(m_pFolders, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { OnFolderActivated(item); });
    // textEdited comes only from the user's editing, not from setText, so names the dialog writes
    // into the field itself do not start OnFileNameEdited.
    connect(m_pFileName, &QLineEdit::textEdited, this, [this](const QString& text) { OnFileNameEdited(text); });
    // Choosing a type drops a typed pattern first, because FillLists prefers the typed one and
    // would ignore the choice. The signal comes from the user's choice only, not from refilling
    // the box.
    connect(m_pTypes, &QComboBox::activated, this, [this](int) {
        m_strTypedPattern.clear();
        FillLists();
    });
    connect(m_pDrives, &QComboBox::activated, this,
            [this](int index) { SetDirectory(m_pDrives->itemData(index).toByteArray().toStdString()); });
}

CKLROpenDlg::~CKLROpenDlg() = default;

// May run more than once on the same dialog: the types are rebuilt, the Help button is made once,
// and the folder last shown is the starting point when the proposed name brings none.
void CKLROpenDlg::ApplyOpenFileName()
{
    // setParent without flags would clear the window flags and turn the dialog into a plain child
    // widget inside the owner.
    if (m_ofn.hwndOwner && m_ofn.hwndOwner != parentWidget())
        setParent(m_ofn.hwndOwner, windowFlags());
    setWindowTitle(klr::FromAnsi(m_ofn.lpstrTitle.empty() ? std::string(m_bOpenFileDialog ? "Open" : "Save As")
                                                          : m_ofn.lpstrTitle));
    m_pReadOnly->setVisible(!(m_ofn.Flags & OFN_HIDEREADONLY));
    if (m_pHelp == nullptr && (m_ofn.Flags & OFN_SHOWHELP)) {
        m_pHelp = new QPushButton(QStringLiteral("&Help"), this);
        m_pHelp->setObjectName(QStringLiteral("1038"));
        m_pHelp->setGeometry(DluRect(497, 31, 50, 14));
        connect(m_pHelp, &QPushButton::clicked, this, [this] { OnHelp(); });
    }

    m_pTypes->clear();
    // m_patternsOfType runs parallel to the entries of m_pTypes, since FillLists uses the chosen
    // position as its index. Both must be cleared and filled together.
    m_patternsOfType.clear();
    for (const auto& [name, pattern] : SplitFilterList(m_ofn.lpstrFilter)) {
        m_pTypes->addItem(klr::FromAnsi(name));
        m_patternsOfType.push_back(SplitPatterns(pattern));
    }
    m_strTypedPattern.clear();

    // The proposed name: its folder becomes the current one.
    std::string name = m_ofn.lpstrFile ? *m_ofn.lpstrFile : std::string();
    // "/data/a.klr" gives the folder "/data" and the name "a.klr"; "/a.klr" has its slash at 0 and
    // gives the root. If the proposed folder does not exist, the starting folder stays, but the
    // name still loses its folder part.
    const std::size_t slash = name.rfind('/');
    std::string folder = m_strDirectory.empty() ? CurrentFolder() : m_strDirectory;
    if (slash != std::string::npos) {
        const std::string proposed = slash == 0 ? "/" : name.substr(0, slash);
        if (IsFolder(proposed))
            folder = proposed;
        name.erase(0, slash + 1);
    }
    SetDirectory(folder);
    m_pFileName->setText(Shown(name));
}

int CKLROpenDlg::DoModal()
{
    ApplyOpenFileName();
    // Emptied before each run, so that a path chosen in an earlier run cannot be returned again.
    m_strChosen.clear();
    if (CDialog::DoModal() != IDOK || m_strChosen.empty())
        return IDCANCEL;
    // Written only after a choice, so a cancelled run leaves the caller's proposed name as it was.
    // The path stored here is also the proposal for the next run.
    if (m_ofn.lpstrFile)
        *m_ofn.lpstrFile = m_strChosen;
    if (m_ofn.lpstrFileTitle)
        *m_ofn.lpstrFileTitle = std::filesystem::path(m_strChosen).filename().string();
    return IDOK;
}

// Makes the folder absolute and tidy, then lists it. Whether it exists is not checked here: one
// that cannot be opened shows its path levels but no files or subfolders.
void CKLROpenDlg::SetDirectory(const std::string& folder)
{
    std::filesystem::path path(folder.empty() ? std::string(".") : folder);
    if (path.is_relative())
        path = std::filesystem::path(CurrentFolder()) / path;
    // "/a/b/../c/" becomes "/a/c/" and the loop takes off the last slash; a lone "/" stays. The
    // ".." is removed in the text only, without following links.
    std::string normal = path.lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    m_strDirectory = normal;
    FillLists();
}

QStringList CKLROpenDlg::NameFilters() const
{
    QStringList names;
    for (int i = 0; i < m_pTypes->count(); ++i)
        names << m_pTypes->itemText(i);
    return names;
}

// Rebuilds both lists and the path label from m_strDirectory. The name field and the description
// stay as they are.
void CKLROpenDlg::FillLists()
{
    std::vector<std::string> files, folders;
    const int type = m_pTypes->currentIndex();
    // A typed pattern goes before the chosen type. With neither, the empty list of patterns makes
    // Matches take every file.
    const std::vector<std::string> patterns = !m_strTypedPattern.empty() ? SplitPatterns(m_strTypedPattern)
        : type >= 0 && type < static_cast<int>(m_patternsOfType.size())
        ? m_patternsOfType[static_cast<std::size_t>(type)]
        : std::vector<std::string> {};
    if (DIR* dir = ::opendir(m_strDirectory.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name(entry->d_name);
            if (name.empty() || name.front() == '.')
                continue; // ".", ".." and hidden files
            // Folders are listed whatever the patterns say, so the user can still move on under a
            // narrow filter.
            if (IsFolder(Join(m_strDirectory, name)))
                folders.push_back(name);
            else if (Matches(name, patterns))
                files.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(files.begin(), files.end(), ByShownName);
    std::sort(folders.begin(), folders.end(), ByShownName);

    // Refilling must not look like a selection by the user: until this function returns, the file
    // list sends nothing to OnFileSelectionChanged.
    const QSignalBlocker blockFiles(m_pFiles);
    m_pFiles->clear();
    for (const std::string& name : files) {
        auto* item = new QListWidgetItem(Shown(name), m_pFiles);
        // File items hold the bare name, to be joined with m_strDirectory; folder items below hold
        // full paths.
        item->setData(kBytesRole, QByteArray::fromStdString(name));
    }

    // The folder list: the path one level an item, then the subfolders.
    m_pFolders->clear();
    // For "/data/rep" the levels become "/", "/data" and "/data/rep". The root is put in first, so
    // the loop skips the root part that the path yields.
    std::vector<std::string> levels {"/"};
    std::string sofar;
    for (const auto& part : std::filesystem::path(m_strDirectory)) {
        const std::string p = part.string();
        if (p.empty() || p == "/")
            continue;
        sofar += "/" + p;
        levels.push_back(sofar);
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string shownName = i == 0 ? "/" : std::filesystem::path(levels[i]).filename().string();
        // Two blanks a level: for "/data/rep" the root has 0, "data" 2 and "rep" 4, and the
        // subfolders below get 2 * 3 = 6.
        auto* item =
            new QListWidgetItem(QString(static_cast<int>(2 * i), QLatin1Char(' ')) + Shown(shownName), m_pFolders);
        item->setData(kBytesRole, QByteArray::fromStdString(levels[i]));
    }
    // The last level is the current folder itself. The subfolders are appended after it, so the
    // row stays right.
    m_pFolders->setCurrentRow(static_cast<int>(levels.size()) - 1);
    for (const std::string& name : folders) {
        auto* item = new QListWidgetItem(QString(static_cast<int>(2 * levels.size()), QLatin1Char(' ')) + Shown(name),
                                         m_pFolders);
        item->setData(kBytesRole, QByteArray::fromStdString(Join(m_strDirectory, name)));
    }
    m_pFolder->setText(Shown(m_strDirectory));
}

bool CKLROpenDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_pFiles || watched == m_pFolders)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_pFolders)
                OnFolderActivated(m_pFolders->currentItem());
            else
                OnOK();
            // Taking the key here also keeps the list from sending itemActivated for the same
            // press, which would run the action a second time.
            return true;
        }
    }
    return CDialog::eventFilter(watched, event);
}

void CKLROpenDlg::OnFileSelectionChanged()
{
    QListWidgetItem* item = m_pFiles->currentItem();
    // The signal also comes when a selection is taken away; the name and the description then
    // stay.
    if (!item || !item->isSelected())
        return;
    m_pFileName->setText(item->text());
    OnLBSelChangedNotify(Join(m_strDirectory, item->data(kBytesRole).toByteArray().toStdString()));
}

void CKLROpenDlg::OnFolderActivated(QListWidgetItem* item)
{
    // The item is null when Enter is pressed without a current folder. The path is copied out
    // before SetDirectory, because refilling the list deletes the item.
    if (item)
        SetDirectory(item->data(kBytesRole).toByteArray().toStdString());
}

std::string CKLROpenDlg::PathOfText(const QString& text) const
{
    if (text.isEmpty())
        return {};
    // While the field still shows the selected name, the item's bytes are used, since the shown
    // text may have lost some of them. Any edit ends this and the text itself is converted.
    if (QListWidgetItem* item = m_pFiles->currentItem())
        if (item->isSelected() && item->text() == text)
            return Join(m_strDirectory, item->data(kBytesRole).toByteArray().toStdString());
    // An absolute path stands for itself; other text is taken relative to the folder shown.
    if (text.startsWith(QLatin1Char('/')))
        return klr::NativePath(text);
    return klr::NativePathIn(m_strDirectory, text);
}

// Each check that fails returns with the dialog still open; only the last step closes it. The
// order matters: patterns and folders are dealt with first, then the extension is added, and the
// later checks look at the final path.
void CKLROpenDlg::OnOK()
{
    const QString text = m_pFileName->text();
    if (text.isEmpty())
        return;
    // A pattern lists the files it matches.
    if (text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'))) {
        // The pattern stays in force while the user moves through folders, until a file type is
        // chosen or the dialog is set up again.
        m_strTypedPattern = QFile::encodeName(text).toStdString();
        FillLists();
        return;
    }
    std::string path = PathOfText(text);
    // A folder becomes the current one.
    if (IsFolder(path)) {
        SetDirectory(path);
        // With the field empty, another OK does nothing instead of naming the folder again.
        m_pFileName->clear();
        return;
    }
    bool exists = Exists(path);
    const std::string base = std::filesystem::path(path).filename().string();
    // With the default "klr", "report" becomes "report.klr" unless a file "report" exists;
    // "report.v2" has a dot and is left alone.
    if (!exists && !m_ofn.lpstrDefExt.empty() && base.find('.') == std::string::npos) {
        std::string ext = m_ofn.lpstrDefExt;
        // The default extension may be given with or without its dot.
        if (ext.front() != '.')
            ext.insert(ext.begin(), '.');
        path += ext;
        exists = Exists(path);
    }
    const std::string shownText = klr::ToAnsi(text);
    if (!exists && (m_ofn.Flags & OFN_FILEMUSTEXIST)) {
        AfxMessageBox(shownText + "\nFile not found.\nPlease verify the correct file name was given.",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Asked only for a missing file, as an existing one proves that its folder is there.
    if (!exists && (m_ofn.Flags & OFN_PATHMUSTEXIST) && !IsFolder(std::filesystem::path(path).parent_path().string())) {
        AfxMessageBox(shownText + "\nPath does not exist.\nPlease verify the correct path was given.",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (exists && !m_bOpenFileDialog && (m_ofn.Flags & OFN_OVERWRITEPROMPT) &&
        AfxMessageBox(shownText + " already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION) !=
            IDYES)
        return;
    // The last veto comes before m_strChosen is set, so a refused name leaves nothing behind for
    // DoModal to return.
    if (OnFileNameOK())
        return;
    m_strChosen = path;
    CDialog::OnOK();
}

UINT CKLROpenDlg::OnShareViolation(const std::string&)
{
    return 0;
}

bool CKLROpenDlg::OnFileNameOK()
{
    return false;
}

void CKLROpenDlg::OnLBSelChangedNotify(const std::string& path)
{
    // Only a file of the file list counts: moving through the folders leaves
    // the description as it is.
    if (path.empty() || IsFolder(path))
        return;
    if (m_pDescription)
        m_pDescription->setText(klr::FromAnsi(ReadReportDescription(path)));
}

void CKLROpenDlg::OnFileNameEdited(const QString& text)
{
    // Runs at each edit and tries to read the file named so far, so a half-typed name usually
    // empties the description until it names a report.
    const std::string path = PathOfText(text);
    if (m_pDescription)
        m_pDescription->setText(path.empty() ? QString() : klr::FromAnsi(ReadReportDescription(path)));
}

std::string CKLROpenDlg::ReadReportDescription(const std::string& path)
{
    CDocObj header;
    // The title is used only when the probe succeeds, so a failed one gives the empty text.
    if (!klr::ProbeReportHeader(path, header))
        return {};
    return header.m_strTitle;
}

void CKLROpenDlg::OnHelp()
{
    m_services.DispatchCommand(ID_HELP);
}

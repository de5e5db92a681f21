// Save copy as: the byte copy of a report under a new name, checked against
// the report's size, and what is left behind when it fails.
#include <cstring>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFileDialog>
#include <QGuiApplication>

#include "Commands.h"
#include "DornickDoc16.h"
#include "File.h"
#include "OpenReport.h"
#include "ReportWait.h"
#include "RichReport.h"
#include "StrFile.h"
#include "TempFile.h"
#include "ViewerFixture.h"

namespace {

using klrtest::ViewerFixture;
namespace fs = std::filesystem;

// The message of a failed copy: the title line, then the reason.
std::string SaveError(const std::string& reason)
{
    return "Error on Save file report\n" + reason;
}

// While it lives, this thread works under the file permissions as any user
// does: for root it drops the capabilities that pass over them (they come
// back at the end), so a folder without write permission holds for root too.
class UnderFilePermissions {
public:
    // Holds() stays false when either capability call fails, so a caller must ask it before
    // relying on the permission bits.
    UnderFilePermissions()
    {
        // Another user is taken as bound by the permission bits already. m_dropped stays false
        // here, so the destructor has nothing to give back.
        if (::geteuid() != 0) {
            m_holds = true;
            return;
        }
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        // The change is made on a copy, because m_saved must stay as read for the destructor to
        // restore it.
        __user_cap_data_struct dropped[2];
        std::memcpy(dropped, m_saved, sizeof dropped);
        // Each element covers 32 capabilities. These three are numbers 1, 2 and 3, so all of them
        // fall in dropped[0] and the mask clears bits 1 to 3. Only the effective set changes: the
        // permitted set keeps them, and that is what lets the destructor raise them again.
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            dropped[cap / 32].effective &= ~(1u << (cap % 32));
        m_dropped = ::syscall(SYS_capset, &m_header, dropped) == 0;
        m_holds = m_dropped;
    }
    ~UnderFilePermissions()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    // A copy would restore the capabilities at its own end, while the first object still counts on
    // their absence.
    UnderFilePermissions(const UnderFilePermissions&) = delete;
    UnderFilePermissions& operator=(const UnderFilePermissions&) = delete;
    bool Holds() const { return m_holds; }

private:
    // Process id 0 means the calling thread, so the object has to be made and destroyed on the
    // same thread.
    __user_cap_header_struct m_header {_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of the interface passes 64 bits per set, split over two elements; with a single
    // one the kernel would write past the end.
    __user_cap_data_struct m_saved[2] {};
    bool m_dropped = false;
    bool m_holds = false;
};

const char kNotRegular[] = "The chosen name is not a regular file (a device, a pipe or a folder).";

// Each test begins with a report open in m_doc and its exact bytes in m_bytes. The file prompt is
// replaced by one that answers with m_target, so a test picks the target by setting that field
// before it saves.
class SaveCopyTest : public ViewerFixture {
protected:
    void SetUp() override
    {
        ViewerFixture::SetUp();
        // The lambda holds this, so it must not stay installed longer than the fixture lives. The
        // prompt it replaces is kept for TearDown.
        m_previousPrompt = klr::SetSaveCopyPrompt(
            [this](std::string& fileName, const std::string& filterName, const std::string& filterExt) {
                // fileName comes in as the proposal and goes out as the choice, so it has to be
                // recorded before it is overwritten below.
                m_proposed.push_back(fileName);
                m_filter = filterName + "|" + filterExt;
                if (m_target.empty())
                    return false;
                fileName = m_target;
                return true;
            });
        Start();
        m_report = (m_dir / "report.KLR").string();
        klrtest::RichReportOptions options;
        options.generation = 2;
        m_bytes = klrtest::WriteRichReport(m_report, options);
        m_doc = m_app->OpenDocumentFile(m_report);
        // A fatal failure in SetUp keeps the test body from running, so the tests use m_doc
        // without checking it.
        ASSERT_NE(m_doc, nullptr);
    }
    void TearDown() override
    {
        // Put back first, while the fixture that the installed lambda points to is still whole.
        klr::SetSaveCopyPrompt(m_previousPrompt);
        ViewerFixture::TearDown();
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    std::string m_report;
    klrtest::Bytes m_bytes;
    // Not owned: the fixture only borrows what OpenDocumentFile returned and never deletes it.
    CDocument* m_doc = nullptr;
    std::string m_target; // empty: the prompt is cancelled
    std::vector<std::string> m_proposed;
    std::string m_filter;
    klr::SaveCopyPrompt m_previousPrompt;
};

TEST_F(SaveCopyTest, CopiesTheReportByteForByteAndReplacesAnExistingFile)
{
    m_target = Path("copy.KLR");
    // This save goes through the frame's command; the second one below calls the document
    // directly.
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_SAVE));
    EXPECT_EQ(klrtest::ReadFile(m_target), m_bytes);
    ASSERT_EQ(m_proposed.size(), 1u);
    EXPECT_EQ(m_proposed[0], m_report); // the report's own full path proposed
    EXPECT_EQ(m_filter, "H Report Files (*.KLR)|.KLR");
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(m_doc->GetPathName(), m_report);
    // A wait cursor left on the stack would show here as a non-null override.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The comparison below is of the whole file, so any x left over from the old content would
    // fail it.
    WriteFile(Path("old.KLR"), std::string(100000, 'x'));
    m_target = Path("old.KLR");
    EXPECT_TRUE(static_cast<CDornickDoc16*>(m_doc)->OnSaveDocument(m_report));
    EXPECT_EQ(klrtest::ReadFile(m_target), m_bytes);
}

TEST_F(SaveCopyTest, OntoTheReportItselfCopiesNothingAndSucceeds)
{
    fs::create_symlink(m_report, Path("link.KLR"));
    auto* doc = static_cast<CDornickDoc16*>(m_doc);
    // Three spellings of one file: the same path, a path with a "." in it, and a symbolic link.
    // Comparing the names as text would catch only the first, and a real copy would then write
    // over the file it is reading.
    for (const std::string& target : {m_report, (m_dir / "." / "report.KLR").string(), Path("link.KLR")}) {
        m_target = target;
        EXPECT_TRUE(doc->OnSaveDocument(m_report)) << target;
        EXPECT_EQ(klrtest::ReadFile(m_report), m_bytes) << target;
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(SaveCopyTest, CancellingChangesNothing)
{
    m_target.clear();
    // Cancelling returns false just as a failure does; the empty message list is what tells the
    // two apart.
    EXPECT_FALSE(static_cast<CDornickDoc16*>(m_doc)->OnSaveDocument(m_report));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1); // the report alone
}

TEST_F(SaveCopyTest, FailuresAreReportedAndLeaveNoCopy)
{
    auto* doc = static_cast<CDornickDoc16*>(m_doc);

    // A target that cannot be created: nothing is deleted.
    m_target = Path("no such folder/copy.KLR");
    EXPECT_FALSE(doc->OnSaveDocument(m_report));
    EXPECT_EQ(m_messages, std::vector<std::string> {SaveError("No such file or directory")});
    EXPECT_EQ(klrtest::ReadFile(m_report), m_bytes);

    // A copy shorter than the report goes again.
    m_messages.clear();
    m_target = Path("short.KLR");
    // A copy function returns the number of bytes it wrote and reports through created whether it
    // made dst. This one honestly returns one byte less than the report has, so the failure must
    // come from comparing the count with the report's size.
    auto shortCopy = [](const std::string& src, const std::string& dst, bool& created) {
        klrtest::Bytes bytes = klrtest::ReadFile(src);
        bytes.pop_back();
        klrtest::WriteFile(dst, bytes);
        created = true;
        return static_cast<int>(bytes.size());
    };
    // The stamp taken at opening is passed along unchanged, so the report still counts as the one
    // that was opened and the copy function is reached.
    EXPECT_FALSE(klr::SaveReportCopy(*doc, m_report, doc->m_openedStamp, shortCopy));
    EXPECT_EQ(m_messages, std::vector<std::string> {SaveError("Input/output error")});
    EXPECT_FALSE(fs::exists(m_target));

    // A write error part-way leaves no partial copy either.
    m_messages.clear();
    auto failingCopy = [](const std::string&, const std::string& dst, bool& created) -> int {
        klrtest::WriteFile(dst, klrtest::Bytes(10, 0));
        // Set before the throw: no return value gets out of a failing copy, so the reference is
        // the only way to tell that dst now exists.
        created = true;
        throw CFileException(dst, 28); // no space left on the device
    };
    EXPECT_FALSE(klr::SaveReportCopy(*doc, m_report, doc->m_openedStamp, failingCopy));
    EXPECT_EQ(m_messages, std::vector<std::string> {SaveError("No space left on device")});
    EXPECT_FALSE(fs::exists(m_target));

    // A report that can no longer be read: no target is created.
    m_messages.clear();
    m_target = Path("copy.KLR");
    // Done last, since nothing after this point can copy the report again.
    fs::remove(m_report);
    EXPECT_FALSE(doc->OnSaveDocument(m_report));
    EXPECT_EQ(m_messages, std::vector<std::string> {SaveError("No such file or directory")});
    EXPECT_FALSE(fs::exists(m_target));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(SaveCopyTest, AFailedCopyLeavesAnExistingTargetAsItWas)
{
    // The disk fills up while the copy is written: the file the user agreed
    // to replace keeps its bytes, also behind a link, and no temporary file
    // stays.
    auto* doc = static_cast<CDornickDoc16*>(m_doc);
    const std::string old(5000, 'o');
    WriteFile(Path("old.KLR"), old);
    fs::create_symlink(Path("old.KLR"), Path("link.KLR"));
    // Both names lead to the same bytes, so each round checks old.KLR, whichever name was chosen.
    for (const char* name : {"old.KLR", "link.KLR"}) {
        SCOPED_TRACE(name);
        m_messages.clear();
        m_target = Path(name);
        // Half the report's size lets the writing start but not finish. The limit outlives the
        // call, so it is lifted with -1 straight after the save.
        klr::SetWriteLimit(static_cast<std::int64_t>(m_bytes.size() / 2));
        EXPECT_FALSE(doc->OnSaveDocument(m_report));
        klr::SetWriteLimit(-1);
        EXPECT_EQ(m_messages, std::vector<std::string> {SaveError("No space left on device")});
        EXPECT_EQ(klrtest::ReadFile(Path("old.KLR")), klrtest::Bytes(old.begin(), old.end()));
        // The report, old.KLR and the link; a temporary file left behind would make four.
        EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 3);
    }
    EXPECT_TRUE(fs::is_symlink(Path("link.KLR")));
}

TEST_F(SaveCopyTest, AnExistingFileBesideWhichNoFileCanBeMadeForAnotherReasonIsNotTouched)
{
    // The temporary file's name (the target's with a dot and six letters
    // more) is too long for the folder: the copy is refused with the
    // reason, and the file is not written in place.
    auto* doc = static_cast<CDornickDoc16*>(m_doc);
    const std::string old(5000, 'o');
    // The usual limit for a name is 255 bytes. The target's 250 fit, but the temporary name needs
    // 250 + 1 + 6 = 257.
    m_target = Path(std::string(250, 'n'));
    WriteFile(m_target, old);
    EXPECT_FALSE(doc->OnSaveDocument(m_report));
    EXPECT_EQ(m_messages, std::vector<std::string> {SaveError("File name too long")});
    EXPECT_EQ(klrtest::ReadFile(m_target), klrtest::Bytes(old.begin(), old.end()));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 2);
}

TEST_F(SaveCopyTest, ADeviceAPipeOrAFolderIsRefusedAndGetsNoByte)
{
    auto* doc = static_cast<CDornickDoc16*>(m_doc);
    // Nobody reads from this pipe, so a plain open for writing would wait forever; the test only
    // ends if the target is refused without that.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(Path("read pipe").c_str(), 0600), 0);
    // Without O_NONBLOCK this open would wait for a writer, and the read at the end could wait
    // too. With a reader present, writing into this pipe would work, so only a check of the file
    // type keeps bytes out.
    const int reader = ::open(Path("read pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    fs::create_symlink(Path("read pipe"), Path("pipe link"));
    // Every write to /dev/full fails for lack of space, so getting the message about the file type
    // shows that the refusal came before a write. /dev/null is the opposite case: it would swallow
    // the copy and look like success.
    fs::create_symlink("/dev/full", Path("full link"));
    fs::create_directory(Path("folder"));
    for (const std::string& target : {Path("pipe"), Path("read pipe"), Path("pipe link"), std::string("/dev/full"),
                                      Path("full link"), std::string("/dev/null"), Path("folder")}) {
        SCOPED_TRACE(target);
        m_messages.clear();
        m_target = target;
        EXPECT_FALSE(doc->OnSaveDocument(m_report));
        EXPECT_EQ(m_messages, std::vector<std::string> {SaveError(kNotRegular)});
    }
    char byte = 0;
    // The read gives 0 when no writer has the pipe open and -1 when one has but sent nothing; a
    // byte that got through would give 1.
    EXPECT_LE(::read(reader, &byte, 1), 0); // the reader got nothing
    ::close(reader);
    EXPECT_TRUE(fs::is_empty(Path("folder")));
    // The report, two pipes, two links and the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 6); // no temporary file left
}

TEST_F(SaveCopyTest, AnExistingFileInAFolderNoFileCanBeMadeInIsWrittenInPlace)
{
    auto* doc = static_cast<CDornickDoc16*>(m_doc);
    const fs::path folder = m_dir / "read-only";
    fs::create_directory(folder);
    const std::string old(m_bytes.size() * 2, 'o'); // longer than the copy: cut to its length
    const std::string target = (folder / "old.KLR").string();
    const std::string locked = (folder / "locked.KLR").string();
    WriteFile(target, old);
    WriteFile(locked, "locked");
    fs::permissions(locked, fs::perms::owner_read);
    // Comes after both files are made, because from here on the folder takes no new entries.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    auto oldBytes = [&] { return klrtest::Bytes(old.begin(), old.end()); };
    {
        // Lives until the end of this block, so it covers the probe and every save below.
        UnderFilePermissions permissions;
        // Asks the system itself whether the folder refuses new files, since the mode bits alone
        // do not prove it. O_EXCL makes success mean that a file was really created.
        const int probe = ::open((folder / "probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (probe >= 0)
            ::close(probe);
        if (!permissions.Holds() || probe >= 0) {
            // GTEST_SKIP returns from the test, so the folder must get its write permission back
            // first or its contents could not be deleted.
            fs::permissions(folder, fs::perms::owner_all);
            GTEST_SKIP() << "this process can create files in a folder without write permission";
        }

        // The disk cannot hold the copy: found before a byte changes.
        m_target = target;
        // The old file is twice the report's size, yet half the report's size is all that may be
        // written. Old bytes that are still complete afterwards show that room was checked before
        // the file was touched.
        klr::SetWriteLimit(static_cast<std::int64_t>(m_bytes.size() / 2));
        EXPECT_FALSE(doc->OnSaveDocument(m_report));
        klr::SetWriteLimit(-1);
        EXPECT_EQ(m_messages, std::vector<std::string> {SaveError("No space left on device")});
        EXPECT_EQ(klrtest::ReadFile(target), oldBytes());

        // With room, the file takes the copy.
        m_messages.clear();
        EXPECT_TRUE(doc->OnSaveDocument(m_report));
        EXPECT_TRUE(m_messages.empty());
        EXPECT_EQ(klrtest::ReadFile(target), m_bytes);

        // A new name or a file the user cannot write: the system's reason.
        for (const std::string& refused : {(folder / "new.KLR").string(), locked}) {
            SCOPED_TRACE(refused);
            m_messages.clear();
            m_target = refused;
            EXPECT_FALSE(doc->OnSaveDocument(m_report));
            EXPECT_EQ(m_messages, std::vector<std::string> {SaveError("Permission denied")});
        }
    }
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(ReadFile(locked), "locked");
    // old.KLR and locked.KLR; the refused new.KLR was not made.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(SaveCopyTest, AReplacedTargetKeepsItsModeAndLinksStayLinks)
{
    auto* doc = static_cast<CDornickDoc16*>(m_doc);
    WriteFile(Path("old.KLR"), "old");
    // Mode 0640 is chosen to stand out: with the common umask of 022 a new file would get 0644,
    // and mkstemp gives 0600, so the check below passes only if the old mode is carried over.
    fs::permissions(Path("old.KLR"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(Path("old.KLR"), Path("link.KLR"));
    m_target = Path("link.KLR");
    EXPECT_TRUE(doc->OnSaveDocument(m_report));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(fs::is_symlink(Path("link.KLR")));
    EXPECT_EQ(klrtest::ReadFile(Path("old.KLR")), m_bytes);
    // The mask leaves just the nine read, write and execute bits to compare.
    EXPECT_EQ(fs::status(Path("old.KLR")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 3);
}

TEST_F(SaveCopyTest, AReportChangedSinceItWasOpenedIsNotCopied)
{
    auto* doc = static_cast<CDornickDoc16*>(m_doc);
    klrtest::RichReportOptions other;
    other.generation = 2;
    other.pages = 2;
    const std::string otherPath = Path("other.KLR");
    const klrtest::Bytes otherBytes = klrtest::WriteRichReport(otherPath, other);
    // Should the two reports ever come out the same, the "replaced by another report" case would
    // prove nothing.
    ASSERT_NE(otherBytes, m_bytes);
    struct Case {
        const char* name;
        klrtest::Bytes bytes;
    } cases[] = {
        {"emptied", {}},
        {"cut to half", klrtest::Bytes(m_bytes.begin(), m_bytes.begin() + m_bytes.size() / 2)},
        {"replaced by another report", otherBytes},
        {"one byte changed",
         [&] {
             klrtest::Bytes b = m_bytes;
             // Flipping the lowest bit always gives a different value, whatever the byte was. The
             // size stays the same, so a check of the length alone would miss this case.
             b[b.size() / 2] ^= 1;
             return b;
         }()},
    };
    m_target = Path("copy.KLR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        // The document stays open while its file is rewritten, so it still carries the stamp from
        // SetUp.
        klrtest::WriteFile(m_report, c.bytes);
        EXPECT_FALSE(doc->OnSaveDocument(m_report));
        EXPECT_EQ(m_messages, std::vector<std::string> {SaveError("The report has changed since it was opened.")});
        EXPECT_FALSE(fs::exists(m_target));
    }
    // The report as it was opened copies again.
    m_messages.clear();
    // The same bytes are written anew, which also renews the modification time. The save must
    // still succeed, so the time alone cannot decide that a report has changed.
    klrtest::WriteFile(m_report, m_bytes);
    EXPECT_TRUE(doc->OnSaveDocument(m_report));
    EXPECT_EQ(klrtest::ReadFile(m_target), m_bytes);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(SaveCopyTest, TheDialogAsksForACopyWithTheTemplatesFilter)
{
    // The dialog is only built, never shown, so its settings can be read without anyone answering
    // it.
    std::unique_ptr<QFileDialog> dialog = klr::MakeSaveCopyDialog(m_report, "H Report Files (*.KLR)", ".KLR", Frame());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save as copy"));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->nameFilters(),
              (QStringList {QStringLiteral("H Report Files (*.KLR)"), QStringLiteral("All Files (*.*)")}));
    // Qt drops a leading dot from the default suffix, so ".KLR" reads back as "KLR".
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("KLR")); // a name typed without one gets ".KLR"
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog->selectedFiles().value(0), QString::fromStdString(m_report));
}

TEST_F(SaveCopyTest, TheDialogRefusesAFolderThatDoesNotExistAndStaysOpen)
{
    std::unique_ptr<QFileDialog> dialog = klr::MakeSaveCopyDialog(m_report, "H Report Files (*.KLR)", ".KLR", Frame());
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    // open() returns at once, where exec() would wait for a user.
    dialog->open();
    const std::string missing = Path("missing/copy.KLR");
    dialog->selectFile(QString::fromStdString(missing));
    // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the call
    // through the base still runs the dialog's own version.
    static_cast<QDialog*>(dialog.get())->accept();
    EXPECT_TRUE(dialog->isVisible());
    // Rejected is also the value before any answer, so it is the visibility check above that shows
    // the dialog stayed open.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(m_messages, std::vector<std::string> {missing + "\nPath does not exist.\nCheck the path and try again."});
    EXPECT_FALSE(fs::exists(m_dir / "missing"));

    // A name in an existing folder is taken.
    m_messages.clear();
    dialog->selectFile(QString::fromStdString(Path("copy.KLR")));
    static_cast<QDialog*>(dialog.get())->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->selectedFiles().value(0), QString::fromStdString(Path("copy.KLR")));
    EXPECT_TRUE(m_messages.empty());
}

TEST(StrFile, CopyBytesCopiesExactlyTheCountOrNothing)
{
    const std::string src = klrtest::TempFilePath("strfile-src.bin");
    const std::string dst = klrtest::TempFilePath("strfile-dst.bin");
    klrtest::WriteFile(src, klrtest::Bytes {1, 2, 3, 4, 5, 6});
    klrtest::WriteFile(dst, klrtest::Bytes {9, 9});
    CFile in, out;
    ASSERT_TRUE(in.Open(src, CFile::modeRead));
    ASSERT_TRUE(out.Open(dst, CFile::modeReadWrite));
    // The arguments are the source offset, the target offset and the count, with -1 for the
    // target's end. Bytes 3, 4, 5 are added to 9, 9, giving 9, 9, 3, 4, 5.
    EXPECT_EQ(CStrFile::CopyBytes(&in, &out, 2, -1, 3), 3); // appended
    // Offset 4 of 6 leaves only 5 and 6. Had they been written at offset 0, the final comparison
    // would not find the 9 there.
    EXPECT_EQ(CStrFile::CopyBytes(&in, &out, 4, 0, 3), 0); // only 2 bytes to read: nothing written
    EXPECT_EQ(CStrFile::CopyBytes(&in, &out, 0, 0, 0), 0);
    EXPECT_EQ(CStrFile::CopyBytes(nullptr, &out, 0, 0, 1), 0);
    // Puts the source's first byte over the second 9, which gives the 9, 1, 3, 4, 5 expected
    // below.
    EXPECT_EQ(CStrFile::CopyBytes(&in, &out, 0, 1, 1), 1);
    out.Close();
    EXPECT_EQ(klrtest::ReadFile(dst), (klrtest::Bytes {9, 1, 3, 4, 5}));

    // Starts as true so that the first check proves CopyFile clears the flag even when it is given
    // no source.
    bool created = true;
    EXPECT_EQ(CStrFile::CopyFile(nullptr, dst.c_str(), &created), 0);
    EXPECT_FALSE(created);
    EXPECT_EQ(CStrFile::CopyFile((src + ".missing").c_str(), dst.c_str(), &created), 0);
    EXPECT_FALSE(created);
    EXPECT_EQ(klrtest::ReadFile(dst), (klrtest::Bytes {9, 1, 3, 4, 5})); // untouched
    EXPECT_EQ(CStrFile::CopyFile(src.c_str(), dst.c_str(), &created), 6);
    EXPECT_TRUE(created);
    EXPECT_EQ(klrtest::ReadFile(dst), (klrtest::Bytes {1, 2, 3, 4, 5, 6}));
}

TEST(StrFile, CopyOverWritesInPlaceOnlyWhenTheDiskHoldsTheCopy)
{
    const std::string src = klrtest::TempFilePath("strfile-over-src.bin");
    const std::string dst = klrtest::TempFilePath("strfile-over-dst.bin");
    const klrtest::Bytes bytes(3000, 7);
    klrtest::WriteFile(src, bytes);
    // One old file is shorter than the 3000 bytes to copy and one is longer, so the copy has to
    // grow the first and cut the second.
    for (std::size_t oldSize : {100u, 9000u}) {
        SCOPED_TRACE(oldSize);
        const klrtest::Bytes old(oldSize, 1);
        klrtest::WriteFile(dst, old);
        // One byte less than the copy needs. The 9000-byte file is refused as well, although it
        // already takes up more than that.
        klr::SetWriteLimit(2999);
        EXPECT_THROW(CStrFile::CopyOver(src.c_str(), dst.c_str()), CFileException);
        klr::SetWriteLimit(-1);
        EXPECT_EQ(klrtest::ReadFile(dst), old);
        EXPECT_EQ(CStrFile::CopyOver(src.c_str(), dst.c_str()), 3000);
        EXPECT_EQ(klrtest::ReadFile(dst), bytes);
    }
    // A missing target gives 0 instead of an exception, unlike a full disk.
    EXPECT_EQ(CStrFile::CopyOver(src.c_str(), (dst + ".missing").c_str()), 0); // never creates
    EXPECT_FALSE(fs::exists(dst + ".missing"));
}

} // namespace

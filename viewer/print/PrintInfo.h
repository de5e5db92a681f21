// What one print job or print preview carries through the printing
// protocol of a view: the print dialog with its printer DC, the pages, the
// page being printed, the preview flags and texts.
#pragma once
#include <memory>
#include <string>

#include "Gdi.h"
#include "PrintDialog.h"

inline constexpr int SP_ERROR = -1;

inline constexpr const char* kCouldNotStartPrintJob = "Could not start print job."; // 61702
inline constexpr const char* kJobNotSent = "The print job could not be sent to the printer.";

namespace klr {
// "The file <path> could not be written." and the reason on a second line.
std::string FileNotWrittenText(const std::string& path, const std::string& reason);
// "The print job could not be sent to the printer." and the reason.
std::string JobNotSentText(const std::string& reason);
} // namespace klr

// The spooler's document information of a job.
struct DOCINFO {
    int cbSize = sizeof(DOCINFO);
    std::string lpszDocName;
    std::string lpszOutput;
    std::string lpszDatatype;
    unsigned fwType = 0;
};

class CPrintInfo {
public:
    // A print dialog for printing (the framework's print information).
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    UINT GetFromPage() const { return m_pPD->m_pd.nFromPage; }
    UINT GetToPage() const { return m_pPD->m_pd.nToPage; }

    std::unique_ptr<CPrintDialog> m_pPD;
    bool m_bPreview = false;
    bool m_bContinuePrinting = true;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 0;
    std::string m_strPageDesc;
    RECT m_rectDraw {};

    // The spool jobs of the print loop: StartDoc names a job and counts
    // it; the device starts it at its first page, so a job that ends
    // before any page sends nothing to the printer. A printer's job is
    // drawn into a temporary PDF file that EndDoc hands to the printer
    // with the dialog's copies, collation and options; a print to a PDF
    // file is one job, written beside the file the user named and renamed
    // into place by EndDoc once complete, so that a failed print leaves a
    // file of that name as it was.
    //
    // A job that fails (its file cannot be written, the printer refuses
    // it or cannot be reached) makes EndPage or EndDoc return a negative
    // value and leaves its file nowhere; Failure() then tells the user
    // what went wrong.
    int StartDoc(const DOCINFO& docInfo);
    int StartPage();
    int EndPage();
    int EndDoc();
    // Ends the running job without sending anything: its file is deleted.
    void AbortDoc();
    // Whether the pages go to a PDF file rather than to a printer.
    bool IsFileOutput() const;
    // Whether a job failed, and the message that says how (empty when
    // none did).
    bool HasFailed() const { return !m_strFailure.empty(); }
    const std::string& Failure() const { return m_strFailure; }
    // Jobs started by StartDoc, and jobs that reached the printer (or file).
    int m_nJobsStarted = 0;
    int m_nJobsPrinted = 0;

private:
    DOCINFO m_docInfo;
    bool m_bJobOpen = false; // between StartDoc and EndDoc
    bool m_bJobOnDevice = false; // the device runs the job
    std::string m_strFailure;
    int m_nTerminationWork = 0; // removes the job's file when the program is ended meanwhile
    void Fail(const std::string& text);
    void JobFileDone();
};

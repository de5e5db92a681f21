#include "ReportProbe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>

#include "DocObj.h"
#include "Generation.h"
#include "HeaderProbe.h"

namespace klr {

bool IsOtherThanFile(const std::string& path)
{
    struct stat st { };
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

std::string ReportFileProblem(const std::string& path)
{
    if (path.empty())
        return "no file name";
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR)
            return "no such file";
        if (e == EACCES || e == EPERM)
            return "permission denied";
        std::string word = std::strerror(e);
        if (!word.empty())
            word[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
        return word;
    }
    if (S_ISDIR(st.st_mode))
        return "a folder, not a file";
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    if (::access(path.c_str(), R_OK) != 0)
        return "permission denied";
    if (st.st_size == 0)
        return "empty file";
    return "not a report";
}

std::string ReportFileProblemLine(const std::string& path)
{
    return FullPathName(path) + ": " + ReportFileProblem(path);
}

std::string ReportGeneration(const std::string& path)
{
    CDocObj header;
    if (!ProbeReportHeader(path, header))
        return "INVALID";
    const std::optional<Generation> generation = GenerationOfCode(header.m_nGeneration);
    return generation ? GenerationName(*generation) : "INVALID";
}

} // namespace klr

/*
 * Decides which INI file settings are written to and read from, and readies the user's own copy.
 * UserIniPath names the per-user candidate, ChooseIniPath takes it when CanWriteIniAt rejects the
 * program's file, and IniReadPath falls back to the program's file while the chosen one is
 * missing. PrepareUserIni has to run before the first write to the user's file: once that file
 * exists, IniReadPath stops looking at the program's settings. No answer is cached, so each call
 * asks the file system again.
 */
#include "SettingsLocation.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "File.h"
#include "RenameFile.h"

namespace klr {

namespace {

constexpr const char* kIniName = "klrviewer.INI";

// Works on the text alone: "/a/b" gives "/a", "/b" gives "/" and "b" gives ".". Both "/" and "."
// map to themselves, which is what ends the recursion in MakeFolders.
std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// stat follows links, so a link to a missing target counts as not existing, and so does a path
// that stat cannot reach.
bool Exists(const std::string& path)
{
    struct stat st { };
    return stat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path)
{
    struct stat st { };
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Creates path and its missing parents, each new folder for the user alone.
bool MakeFolders(const std::string& path)
{
    struct stat st { };
    if (stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    std::string parent = FolderOf(path);
    if (parent != path && !MakeFolders(parent))
        return false;
    // EEXIST counts as success because the folder may appear after the stat above. That also
    // happens within one call: for "/x/" the parent is "/x", and once that is made, mkdir of "/x/"
    // finds it there.
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

} // namespace

std::string UserIniPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty or relative value is ignored, so the result never depends on the current folder.
    if (config && config[0] == '/')
        return std::string(config) + "/" + kIniName;
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/')
        home = h;
    else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        home = pw->pw_dir;
    if (home.empty())
        return {};
    return home + "/.config/" + kIniName;
}

bool CanWriteIniAt(const std::string& iniPath)
{
    if (iniPath.empty())
        return false;
    struct stat st { };
    if (stat(iniPath.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR))
            return false;
        // The open is only a test: without O_CREAT and O_TRUNC it neither makes a file nor changes
        // its contents.
        int fd = open(iniPath.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return false;
        close(fd);
        return true;
    }
    // errno still comes from the failed stat. Only a missing file leads on to the folder test; any
    // other error, such as a denied folder, means not writable.
    if (errno != ENOENT)
        return false;
    std::string folder = FolderOf(iniPath);
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR) &&
        access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string ChooseIniPath(const std::string& programIni, const std::string& userIni)
{
    // With no user file the program's path is returned even if it cannot be written, so the result
    // is no proof that a write will succeed.
    if (userIni.empty() || CanWriteIniAt(programIni))
        return programIni;
    return userIni;
}

std::string IniReadPath(const std::string& iniPath, const std::string& programIni)
{
    // Only a regular file is read: opening a pipe would wait for a writer.
    return Exists(iniPath) || !IsRegularFile(programIni) ? iniPath : programIni;
}

bool PrepareUserIni(const std::string& userIni, const std::string& programIni, std::string* problem)
{
    if (userIni.empty() || userIni == programIni || Exists(userIni))
        return true;
    // Takes the error by value, so that callers can save errno before cleanup calls overwrite it.
    auto fail = [&](int error) {
        if (problem)
            *problem = std::strerror(error);
        return false;
    };
    std::string folder = FolderOf(userIni);
    if (!MakeFolders(folder))
        return fail(errno);
    if (!IsRegularFile(programIni))
        return true; // the writer starts a new file
    // O_NONBLOCK keeps the open from waiting if a pipe has taken the file's place since the check
    // above.
    int in = open(programIni.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0)
        return errno == EACCES || errno == ENOENT ? true : fail(errno); // nothing the user could read
    std::string data;
    char buf[65536];
    for (;;) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            close(in);
            return fail(error);
        }
        if (n == 0)
            break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    close(in);
    // The copy is written whole under a temporary name and only then takes
    // the user's name, never replacing a file that appeared meanwhile.
    std::string temp = FolderOf(userIni) + "/." + userIni.substr(userIni.find_last_of('/') + 1) + ".XXXXXX";
    // mkostemp replaces the X's inside temp, so from here on temp holds the real name. The file
    // lies in the same folder as userIni, which lets a plain rename finish the job.
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    int error = 0;
    // fsync comes before the rename, so the user's name never appears ahead of the data. The chain
    // stops at the first failure, which leaves errno belonging to that step.
    if (!WriteAllTo(fd, data.data(), data.size()) || fchmod(fd, 0600) != 0 || fsync(fd) != 0)
        error = errno;
    // close can be the first to report a failed write, but it must not hide an earlier error.
    if (close(fd) != 0 && !error)
        error = errno;
    if (!error && !RenameNoReplace(temp, userIni))
        error = Exists(userIni) ? 0 : errno; // another start made it first
    // When another start won the race, error is 0 but the temporary file is still there; the
    // Exists test catches that case.
    if (error || Exists(temp))
        unlink(temp.c_str());
    return error ? fail(error) : true;
}

} // namespace klr

// Where the settings live: the INI file next to the program when the user
// can write it there, else the user's own copy in the configuration folder
// (the way Windows sends writes under a protected program folder to a
// per-user copy).
#pragma once
#include <string>

namespace klr {

// The user's INI file: klrviewer.INI in $XDG_CONFIG_HOME when that holds an
// absolute path, else in ~/.config (the home folder from $HOME, else from
// the password database); empty when there is no home folder.
std::string UserIniPath();

// True when settings can be written to iniPath. An existing file must be a
// regular file (links followed) whose mode gives its owner write permission
// and that the user can open for writing, so that a read-only file counts as
// read-only also for root. Without a file, its folder must give its owner
// write permission and let the user create files in it.
bool CanWriteIniAt(const std::string& iniPath);

// The file every setting is written to: programIni when it can be written,
// else userIni (when there is one).
std::string ChooseIniPath(const std::string& programIni, const std::string& userIni);

// The file settings are read from: iniPath when it exists, else programIni
// when that is a regular file.
std::string IniReadPath(const std::string& iniPath, const std::string& programIni);

// Before the first write into a user's INI file that does not exist yet:
// creates its folder and starts it as a copy of programIni (when there is
// one the user may read), so that no setting of the program's file is lost
// by the write. True when userIni may be written now: it is programIni, it
// exists already, the copy was made whole, or there is nothing to copy.
// False when the copy could not be made whole (a full disk, a folder that
// cannot be made): nothing is left under the user's name, so the settings
// are still read from programIni, and problem says why.
bool PrepareUserIni(const std::string& userIni, const std::string& programIni, std::string* problem = nullptr);

} // namespace klr

/*
 * Finds, and creates when missing, a program's folder under the user's XDG base folders, and the
 * folder the running executable lies in. userFolder() takes the base folder (an absolute XDG
 * variable, otherwise a default below the home folder), appends the program's name, then
 * makeFolders() creates each missing level and checks the result is a writable folder. Every
 * failure throws std::runtime_error with a translated message.
 */
#include "UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Translation.h"

namespace {

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, so the password database's entry is tried next.
    if (home && *home)
        return home;
    const passwd* user = getpwuid(getuid());
    if (user && user->pw_dir)
        return user->pw_dir;
    throw std::runtime_error(_("cannot find the home folder: HOME is not set"));
}

// The base folder of a kind: the variable when it holds an absolute path (relative ones are to be
// ignored), otherwise the default below the home folder.
std::string baseFolder(UserFolder kind)
{
    const char* variable = kind == UserFolder::Config  ? "XDG_CONFIG_HOME"
                           : kind == UserFolder::State ? "XDG_STATE_HOME"
                                                       : "XDG_DATA_HOME";
    const char* fallback = kind == UserFolder::Config  ? "/.config"
                           : kind == UserFolder::State ? "/.local/state"
                                                       : "/.local/share";
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    return homeFolder() + fallback;
}

// mkdir -p; new folders are private to the user, as the base-directory convention asks.
void makeFolders(const std::string& path)
{
    // Searching from 1 skips the root's slash: "/home/u/.config/x" gives "/home", "/home/u",
    // "/home/u/.config", then the whole path once find() returns npos.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        // EEXIST lets levels that already exist pass; it also passes a plain file of that name,
        // which the stat below catches.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            throw std::runtime_error(Translation::formatted(_("cannot create the folder %s: %s"), part.c_str(), std::strerror(errno)));
        if (slash == std::string::npos)
            break;
    }
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw std::runtime_error(Translation::formatted(_("cannot use the folder %s: it is not a folder"), path.c_str()));
    if (access(path.c_str(), W_OK) != 0)
        throw std::runtime_error(Translation::formatted(_("cannot write into the folder %s: %s"), path.c_str(), std::strerror(errno)));
}

} // namespace

std::string userFolder(UserFolder kind, const std::string& program)
{
    const std::string folder = baseFolder(kind) + "/" + program;
    makeFolders(folder);
    // The trailing slash lets callers append a file name directly.
    return folder + "/";
}

std::string executableFolder()
{
    char path[PATH_MAX];
    // readlink() writes no NUL; the returned length bounds the string instead.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "";
    const std::string executable(path, static_cast<std::size_t>(length));
    // Keeps the final slash; with no slash at all, rfind() gives npos, npos + 1 wraps to 0, and
    // the result is "".
    return executable.substr(0, executable.rfind('/') + 1);
}

/*
 * Decides whether the game runs installed by looking for the share folder's resources_d.cfg
 * relative to the executable's folder; the catalogue folder and the file locations both follow
 * that one test.
 */
#include "Installation.h"

#include "UserFolders.h"

#include <fstream>
#include <stdexcept>

#include "Translation.h"

namespace {
const char* const PROGRAM = "barrels";

bool fileExists(const std::string& path)
{
    return std::ifstream(path).good();
}

bool installed(const std::string& bin)
{
    // An empty executable folder counts as not installed; otherwise the resource list must open
    // for reading.
    return !bin.empty() && fileExists(bin + BARRELS_SHARE_FROM_BIN "resources_d.cfg");
}
} // namespace

std::string catalogueFolder()
{
    const std::string bin = executableFolder();
    return bin + (installed(bin) ? BARRELS_LOCALE_FROM_BIN : BARRELS_LOCALE_FROM_BUILD_BIN);
}

bool findInstallation(Installation& installation)
{
    const std::string bin = executableFolder();
    if (!installed(bin))
        return false;
    installation.share = bin + BARRELS_SHARE_FROM_BIN;
    installation.config = userFolder(UserFolder::Config, PROGRAM);
    installation.state = userFolder(UserFolder::State, PROGRAM);
    installation.data = userFolder(UserFolder::Data, PROGRAM);

    // The engine's dialog starts from the preset settings until the player accepts it once.
    const std::string settings = installation.config + "ogre.cfg";
    // Copied only when the user has no ogre.cfg yet, so settings the player accepted are not
    // overwritten; a failed write throws.
    if (!fileExists(settings)) {
        std::ifstream preset(installation.share + "ogre.cfg", std::ios::binary);
        std::ofstream copy(settings, std::ios::binary);
        if (!(copy << preset.rdbuf()))
            throw std::runtime_error(Translation::formatted(_("cannot write %s"), settings.c_str()));
    }
    return true;
}

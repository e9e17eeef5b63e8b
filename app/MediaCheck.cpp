#include "MediaCheck.h"

#include "MediaNames.h"
#include "ShellFrameListener.h"

#include <OgreBitwise.h>
#include <OgreCodec.h>
#include <OgreException.h>
#include <OgreFontManager.h>
#include <OgreImage.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreScriptCompiler.h>
#include <OgreTechnique.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayManager.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

// The scripts the named materials and overlays come from: a missing name is reported against its file.
struct MaterialScript
{
    const char* file;
    std::vector<const char*> materials;
};
const MaterialScript MATERIAL_SCRIPTS[] = {
    {"barrels.material",
     {Media::FLOOR_MATERIAL, Media::PLATFORM_MATERIAL, Media::RUST_MATERIAL, Media::GRASS_MATERIAL,
      Media::METAL_MATERIAL, Media::BONUS_MARKED_MATERIAL, Media::HEAVY_MARKED_MATERIAL}},
    {"aim.material", {Media::LANDING_RING_MATERIAL, Media::LANDING_ARC_MATERIAL}},
};
const std::pair<const char*, const char*> OVERLAY_SCRIPTS[] = {
    {"DebugOverlay.overlay", ShellFrameListener::STATISTICS_OVERLAY},
    {"Crosshair.overlay", Media::CROSSHAIR_OVERLAY},
};
const char* const FONT_SCRIPT = "DebugFont.fontdef";

// The mesh file format: a header chunk (id, version line) and then one mesh chunk (id, length
// counting its own six header bytes) that holds all the rest.
const Ogre::uint16 MESH_HEADER_ID = 0x1000;
const Ogre::uint16 MESH_CHUNK_ID = 0x3000;

// What is wrong with a mesh file's outline, or empty.
std::string meshOutlineFault(Ogre::DataStream& stream)
{
    Ogre::uint16 id = 0;
    if (stream.read(&id, sizeof id) != sizeof id)
        return "empty or too short for a mesh";
    const bool swapped = id == Ogre::Bitwise::bswap16(MESH_HEADER_ID);
    if (id != MESH_HEADER_ID && !swapped)
        return "not a mesh file (no mesh header)";
    stream.getLine();
    Ogre::uint32 length = 0;
    if (stream.read(&id, sizeof id) != sizeof id || stream.read(&length, sizeof length) != sizeof length)
        return "cut short after its header";
    if (swapped) {
        id = Ogre::Bitwise::bswap16(id);
        length = Ogre::Bitwise::bswap32(length);
    }
    if (id != MESH_CHUNK_ID)
        return "not a mesh file (no mesh after the header)";
    const std::size_t left = stream.size() - stream.tell() + sizeof id + sizeof length;
    if (length > left)
        return "cut short: its mesh needs " + std::to_string(length) + " bytes, the file has " + std::to_string(left);
    return "";
}

// A font script that defines no font leaves the overlay's text without one.
bool definesFont(const std::string& script)
{
    auto fonts = Ogre::FontManager::getSingleton().getResourceIterator();
    while (fonts.hasMoreElements()) {
        if (fonts.getNext()->getOrigin() == script)
            return true;
    }
    return false;
}

bool exists(const std::string& file)
{
    return Ogre::ResourceGroupManager::getSingleton().resourceExistsInAnyGroup(file);
}

const char* const NOT_FOUND = "not found in the folders resources_d.cfg names";

// Textures load when first drawn, and one that cannot be read is drawn blank: decode each one now.
void checkTextures(const Ogre::MaterialPtr& material, std::map<std::string, std::vector<std::string>>& faults)
{
    for (const Ogre::Technique* technique : material->getTechniques()) {
        for (const Ogre::Pass* pass : technique->getPasses()) {
            for (const Ogre::TextureUnitState* unit : pass->getTextureUnitStates()) {
                const std::string& texture = unit->getTextureName();
                if (texture.empty())
                    continue;
                if (!exists(texture)) {
                    faults[texture].push_back(std::string(NOT_FOUND) + " (material " + material->getName() + ")");
                    continue;
                }
                try {
                    Ogre::Image image;
                    image.load(texture,
                               Ogre::ResourceGroupManager::getSingleton().findGroupContainingResource(texture));
                } catch (const Ogre::Exception& e) {
                    faults[texture].push_back("cannot be read as an image: " + e.getDescription());
                }
            }
        }
    }
}

} // namespace

MediaCheck::MediaCheck()
{
    Ogre::ScriptCompilerManager::getSingleton().setListener(this);
    Ogre::ResourceGroupManager::getSingleton().setLoadingListener(this);
}

MediaCheck::~MediaCheck()
{
    if (Ogre::ScriptCompilerManager::getSingleton().getListener() == this)
        Ogre::ScriptCompilerManager::getSingleton().setListener(nullptr);
    if (Ogre::ResourceGroupManager::getSingleton().getLoadingListener() == this)
        Ogre::ResourceGroupManager::getSingleton().setLoadingListener(nullptr);
}

void MediaCheck::resourceStreamOpened(const Ogre::String& name, const Ogre::String&, Ogre::Resource*,
                                      Ogre::DataStreamPtr& stream)
{
    // The GUI library opens an imageset's picture while it reads the imageset: the file to name is the script.
    std::string base, extension;
    Ogre::StringUtil::splitBaseFilename(name, base, extension);
    Ogre::StringUtil::toLowerCase(extension);
    if (!Ogre::Codec::isCodecRegistered(extension))
        mLastOpened = name;
    if (!stream || !Ogre::StringUtil::endsWith(name, ".mesh"))
        return;
    const std::string fault = meshOutlineFault(*stream);
    if (!fault.empty())
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, name + ": " + fault, "MediaCheck");
    stream->seek(0);
}

void MediaCheck::handleError(Ogre::ScriptCompiler* compiler, Ogre::uint32 code, const Ogre::String& file, int line,
                             const Ogre::String& message)
{
    // The engine's own listener writes the error to its log.
    Ogre::ScriptCompilerListener::handleError(compiler, code, file, line, message);
    std::string text = "line " + std::to_string(line) + ": " + Ogre::ScriptCompiler::formatErrorCode(code);
    if (!message.empty())
        text += " " + message;
    std::vector<std::string>& errors = mScriptErrors[file];
    if (std::find(errors.begin(), errors.end(), text) == errors.end())
        errors.push_back(text);
}

std::vector<std::string> MediaCheck::problems() const
{
    // What is wrong with each file, gathered so that each file gets one line.
    std::map<std::string, std::vector<std::string>> faults = mScriptErrors;

    for (const char* mesh : {Media::PLATFORM_MESH, Media::BARREL_MESH, Media::BALL_MESH}) {
        if (!exists(mesh)) {
            faults[mesh].push_back(NOT_FOUND);
            continue;
        }
        // Barrels load on New and balls with the first shot: a broken file is found now, not in play.
        // Opening it passes it through this listener's check, which throws "<file>: <fault>".
        try {
            Ogre::ResourceGroupManager::getSingleton().openResource(
                mesh, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        } catch (const Ogre::Exception& e) {
            const std::string prefix = std::string(mesh) + ": ";
            std::string fault = e.getDescription();
            if (Ogre::StringUtil::startsWith(fault, prefix, false))
                fault.erase(0, prefix.size());
            faults[mesh].push_back(fault);
        }
    }

    for (const MaterialScript& script : MATERIAL_SCRIPTS) {
        std::string undefined;
        for (const char* name : script.materials) {
            const Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name);
            if (material)
                checkTextures(material, faults);
            else
                undefined += (undefined.empty() ? "" : ", ") + std::string(name);
        }
        if (!exists(script.file))
            faults[script.file].push_back(NOT_FOUND);
        else if (!undefined.empty())
            faults[script.file].push_back("does not define the materials " + undefined);
    }

    for (const auto& script : OVERLAY_SCRIPTS) {
        if (!exists(script.first))
            faults[script.first].push_back(NOT_FOUND);
        else if (!Ogre::OverlayManager::getSingleton().getByName(script.second))
            faults[script.first].push_back(std::string("does not define the overlay ") + script.second);
    }

    if (!exists(FONT_SCRIPT))
        faults[FONT_SCRIPT].push_back(NOT_FOUND);
    else if (!definesFont(FONT_SCRIPT))
        faults[FONT_SCRIPT].push_back("defines no font");

    std::vector<std::string> lines;
    for (const auto& file : faults) {
        std::string line = file.first + ": ";
        for (std::size_t i = 0; i < file.second.size(); ++i)
            line += (i > 0 ? "; " : "") + file.second[i];
        lines.push_back(line);
    }
    return lines;
}

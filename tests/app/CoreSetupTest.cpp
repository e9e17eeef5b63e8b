// Start-up sequence of the application: resource registration, dialog, camera, viewport, light.
#include "TestCore.h"

#include <OgreCamera.h>
#include <OgreException.h>
#include <OgreLight.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <dlfcn.h>
#include <link.h>

namespace fs = std::filesystem;

namespace {

// A working directory of its own: the run directory's plug-in list and a resource list of the test's.
struct ScratchDir
{
    // Makes a fresh directory from the pattern, then fills it from the current directory, so the
    // test must run where plugins_d.cfg lies; copy_file throws if it is missing there.
    explicit ScratchDir(const std::string& resources)
    {
        // A writable array, because mkdtemp replaces the six X's in place and returns the same
        // buffer.
        char pattern[] = "/tmp/barrels-app-XXXXXX";
        path = mkdtemp(pattern);
        fs::copy_file("plugins_d.cfg", path / "plugins_d.cfg");
        std::ofstream(path / "resources_d.cfg") << resources;
    }
    // Removes everything the core wrote there too, Ogre.log included.
    ~ScratchDir() { fs::remove_all(path); }
    // The trailing slash lets the core join this prefix straight to file names; the cancel test
    // finds Ogre.log inside the directory.
    std::string prefix() const { return path.string() + "/"; }

    fs::path path;
};

} // namespace

TEST(CoreSetup, PlacesCameraViewportLightAndTextureDefaults)
{
    TestCore core;
    ASSERT_TRUE(core.start());

    Ogre::Camera* camera = core.camera();
    EXPECT_EQ("PlayerCam", camera->getName());
    EXPECT_TRUE(camera->getDerivedPosition().positionEquals(Ogre::Vector3(0, 18, 70)));
    // From (0,18,70) to (0,0,-300) is (0,-18,-370), about 370.44 long, so the expected direction
    // is roughly (0,-0.0486,-0.9988).
    const Ogre::Vector3 towardTarget = (Ogre::Vector3(0, 0, -300) - Ogre::Vector3(0, 18, 70)).normalisedCopy();
    EXPECT_TRUE(camera->getDerivedDirection().positionEquals(towardTarget, 1e-5f));
    EXPECT_FLOAT_EQ(5, camera->getNearClipDistance());
    // The 800 by 600 window gives about 1.333.
    EXPECT_FLOAT_EQ(800.0f / 600.0f, camera->getAspectRatio());

    ASSERT_EQ(1, core.window()->getNumViewports());
    Ogre::Viewport* viewport = core.window()->getViewport(0);
    EXPECT_EQ(camera, viewport->getCamera());
    EXPECT_EQ(Ogre::ColourValue(0, 0, 0, 1), viewport->getBackgroundColour());
    EXPECT_EQ(800, viewport->getActualWidth());

    EXPECT_EQ(5u, Ogre::TextureManager::getSingleton().getDefaultNumMipmaps());
    EXPECT_EQ(Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1), core.sceneManager()->getAmbientLight());
    Ogre::Light* light = core.sceneManager()->getLight("MainLight");
    EXPECT_EQ(Ogre::Light::LT_POINT, light->getType());
    EXPECT_TRUE(light->getDerivedPosition().positionEquals(Ogre::Vector3(20, 80, 50)));

    ASSERT_NE(nullptr, core.listener());
    EXPECT_EQ(kWindowTitle, core.window()->getName());
}

TEST(CoreSetup, CancelledDialogEndsAfterResourcesWereRead)
{
    // The system temp directory surely exists, so this group registers without error before the
    // dialog is cancelled.
    ScratchDir dir("[Extra]\nFileSystem=" + fs::temp_directory_path().string() + "\n");
    TestCore core(dir.prefix());
    // A refused dialog makes start() return false before any window or listener is made.
    core.mCancelDialog = true;

    EXPECT_FALSE(core.start());
    EXPECT_TRUE(core.mDialogShown);
    EXPECT_EQ(nullptr, core.window());
    EXPECT_EQ(nullptr, core.listener());
    // The group exists although start failed: resources are registered before the dialog.
    EXPECT_TRUE(Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("Extra"));
    EXPECT_TRUE(fs::exists(dir.path / "Ogre.log"));
}

TEST(CoreSetup, SectionLocationsRegisteredInFileOrderWithoutRecursion)
{
    // The media tree lies outside ScratchDir, so it is removed by hand at the end.
    char pattern[] = "/tmp/barrels-locs-XXXXXX";
    const fs::path media = mkdtemp(pattern);
    fs::create_directories(media / "first" / "nested");
    fs::create_directories(media / "second");
    // A file only in a subfolder: found only if locations were registered recursively.
    std::ofstream(media / "first" / "nested" / "deep.txt") << "x";
    // "second" is listed before "first", so the expected order follows the file, not the alphabet.
    ScratchDir dir("[Extra]\nFileSystem=" + (media / "second").string() + "\nFileSystem=" + (media / "first").string() +
                   "\n");
    TestCore core(dir.prefix());
    core.mCancelDialog = true;
    // Only registration matters here, so start's result is not checked.
    core.start();

    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    const auto& locations = groups.getResourceLocationList("Extra");
    ASSERT_EQ(2u, locations.size());
    EXPECT_EQ((media / "second").string(), locations.front().archive->getName());
    EXPECT_EQ((media / "first").string(), locations.back().archive->getName());
    EXPECT_FALSE(locations.back().recursive);
    EXPECT_FALSE(groups.resourceExists("Extra", "deep.txt"));
    fs::remove_all(media);
}

TEST(CoreSetup, EngineErrorWhileRegisteringResourcesComesBeforeAnyDialog)
{
    // No archive factory knows this location type, so the engine throws while registering.
    ScratchDir dir("[General]\nNoSuchArchiveType=/tmp\n");
    TestCore core(dir.prefix());

    EXPECT_THROW(core.start(), Ogre::Exception);
    EXPECT_FALSE(core.mDialogShown);
    EXPECT_EQ(nullptr, core.window());
}

// The GL driver stays mapped once the window exists, however many of its handles are closed: the
// GL library's own exit-time unload (the last close) would otherwise pull it from under the live
// context and the driver's threads. Two closes here take its count to nothing without the guard.
TEST(CoreSetup, TheGraphicsDriverStaysLoadedWhileTheProcessLives)
{
    TestCore core;
    ASSERT_TRUE(core.start());
    // Walks every loaded object and returns the name of the last one containing `part`, or an
    // empty string; the callback returns 0 so the walk never stops early.
    const auto loaded = [](const char* part) {
        std::pair<const char*, std::string> search{part, ""};
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                auto* s = static_cast<std::pair<const char*, std::string>*>(data);
                if (info->dlpi_name && std::strstr(info->dlpi_name, s->first))
                    s->second = info->dlpi_name;
                return 0;
            },
            &search);
        return search.second;
    };
    const std::string driver = loaded("libGLX_mesa");
    ASSERT_FALSE(driver.empty()) << "Mesa's GL library is the one this machine renders with";
    // RTLD_NOLOAD only hands out a handle if the library is already mapped, adding one to its
    // count; the two closes below take that one back and one more.
    void* handle = dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(nullptr, handle);
    dlclose(handle);
    dlclose(handle);
    EXPECT_EQ(driver, loaded("libGLX_mesa"));
    EXPECT_FALSE(loaded("_dri.so").empty());
    // Drawing once more uses the driver after the closes, so an unmapped driver would show here.
    core.window()->update();
}

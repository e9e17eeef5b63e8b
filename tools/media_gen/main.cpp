// Writes the game's meshes, textures and desktop icons (pictures and a scalable one) without opening a display.
#include "BarrelIcon.h"
#include "MeshBuilder.h"
#include "Patterns.h"
#include "Shapes.h"
#include "Texture.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreException.h>
#include <OgreImage.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreRoot.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// Makes a square texture `size` texels on a side and lets `paint` fill it before saving it to
// `path`. Every texture `main` writes goes through here at 256.
void writeTexture(const Ogre::String& path, unsigned size, void (*paint)(Texture&))
{
    Texture texture(size, size);
    paint(texture);
    texture.save(path);
}

// `Build` is any callable taking a `MeshBuilder&`. The mesh is passed `name` and also written
// under that name inside `dir`.
template <typename Build>
void writeMesh(const Ogre::String& dir, const Ogre::String& name, Build build)
{
    MeshBuilder mesh;
    build(mesh);
    mesh.write(name, dir + "/" + name);
}

// Writes <dir>/icons/<size>x<size>/barrels.png, the layout of the desktop's hicolor icon theme.
void writeIcon(const Ogre::String& dir, unsigned size)
{
    // The `size_t` cast makes the multiply happen in `size_t`, so a large icon size cannot wrap
    // the pixel count around in `unsigned`.
    std::vector<std::uint32_t> argb(size_t(size) * size);
    for (unsigned y = 0; y < size; ++y)
        for (unsigned x = 0; x < size; ++x)
            argb[size_t(y) * size + x] = barrelIconPixel(int(x), int(y), int(size));

    // PF_A8R8G8B8 is 0xAARRGGBB in a native word; the PNG codec wants bytes in R, G, B, A order.
    Ogre::Image packed;
    // `packed` only borrows `argb`'s memory, so `argb` must stay alive until the conversion below
    // has read it.
    packed.loadDynamicImage(reinterpret_cast<Ogre::uchar*>(argb.data()), size, size, Ogre::PF_A8R8G8B8);
    Ogre::Image bytes(Ogre::PF_BYTE_RGBA, size, size);
    Ogre::PixelUtil::bulkPixelConversion(packed.getPixelBox(), bytes.getPixelBox());

    const Ogre::String side = std::to_string(size);
    // For a size of 48 this is `<dir>/icons/48x48`. Missing folders are created on the way.
    const std::filesystem::path folder = dir + "/icons/" + side + "x" + side;
    std::filesystem::create_directories(folder);
    bytes.save((folder / "barrels.png").string());
}

// Writes <dir>/icons/scalable/barrels.svg, the same drawing for any size.
void writeScalableIcon(const Ogre::String& dir)
{
    const std::filesystem::path folder = dir + "/icons/scalable";
    std::filesystem::create_directories(folder);
    // Binary mode keeps the text exactly as `barrelIconSvg()` returns it, with no line-ending
    // translation.
    std::ofstream file(folder / "barrels.svg", std::ios::binary);
    file << barrelIconSvg();
    // A failed open and a failed write both leave the stream failed, so this one check reports
    // either.
    if (!file.flush())
        throw std::runtime_error("cannot write " + (folder / "barrels.svg").string());
}
}

int main(int argc, char** argv)
{
    // `argv[1]` is the output folder and `argv[2]` the plug-in list. Any further arguments are
    // icon sizes, one PNG each.
    if (argc < 3) {
        std::cerr << "usage: media_gen <output folder> <plug-in list with Codec_STBI> [icon size...]\n";
        return 2;
    }
    const Ogre::String out = argv[1];
    try {
        // Our own log keeps the engine's chatter off the build output.
        Ogre::LogManager logs;
        // The log is made the default one, kept off the debugger output and written to the file.
        // It exists before `Root` is built, so the engine writes into it.
        logs.createLog(out + "/media_gen.log", true, false, false);
        // The empty configuration and log names keep `Root` from reading a config file or opening
        // a log of its own.
        Ogre::Root root(argv[2], "", "");
        // Buffers kept in system memory let meshes be built with no render system or window.
        Ogre::DefaultHardwareBufferManager buffers;
        Ogre::MaterialManager::getSingleton().initialise(); // brings BaseWhite

        writeMesh(out, "sphere.mesh", [](MeshBuilder& m) { buildSphere(m, 100, 32, 16); });
        writeMesh(out, "Barrel.mesh", [](MeshBuilder& m) { buildBarrel(m, BARREL_RADIUS, BARREL_HEIGHT, 32); });
        writeMesh(out, "cube.mesh", [](MeshBuilder& m) { buildCube(m, 100); });

        writeTexture(out + "/rust.png", 256, paintRust);
        writeTexture(out + "/grass.png", 256, paintGrass);
        writeTexture(out + "/grass_marked.png", 256, paintGrassMarked);
        writeTexture(out + "/heavy_mark.png", 256, paintHeavyMark);
        writeTexture(out + "/wood_planks.png", 256, paintWoodPlanks);
        writeTexture(out + "/rock_wall.png", 256, paintRockWall);
        writeTexture(out + "/brushed_metal.png", 256, paintBrushedMetal);
        writeTexture(out + "/metal_reflection.png", 256, paintReflection);

        writeScalableIcon(out);
        // `std::stoul` throws on an argument that is not a number. The `std::exception` handler
        // below then ends the run with 1, after the meshes, textures and any earlier icons are
        // already written.
        for (int i = 3; i < argc; ++i)
            writeIcon(out, static_cast<unsigned>(std::stoul(argv[i])));
    } catch (const Ogre::Exception& e) {
        // `Ogre::Exception` derives from `std::exception`, so this handler must come first to
        // print the engine's full description.
        std::cerr << "media_gen: " << e.getFullDescription() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "media_gen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

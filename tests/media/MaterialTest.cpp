// The named materials and the statistics overlay exist once the resources are initialised.
#include "RenderWindow.h"

#include <OgreBitwise.h>
#include <OgreMaterialManager.h>
#include <OgreOverlay.h>
#include <OgreOverlayContainer.h>
#include <OgreFont.h>
#include <OgreOverlayManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextAreaOverlayElement.h>
#include <OgreTextureManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(MaterialTest, EveryGameMaterialLoadsWithItsTextures)
{
    // Called only for its side effects, before any Ogre manager is used; its result is discarded.
    RenderWindow::instance();
    for (const char* name : {"Examples/BumpyMetal", "RustyBarrel", "Examples/GrassFloor", "WoodPallet",
                             "Examples/Rockwall", "Barrels/BonusMarked", "Barrels/HeavyMarked"}) {
        SCOPED_TRACE(name);
        // getByName gives a null pointer for a name no script defined, which the assertion reports
        // under the traced name.
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name);
        ASSERT_TRUE(material);
        // Loading pulls in the textures, so the checks below see them loaded rather than merely
        // declared.
        material->load();
        // Null here would mean no technique of the material is usable on this render system.
        ASSERT_TRUE(material->getBestTechnique());
        Ogre::Pass* pass = material->getBestTechnique()->getPass(0);
        ASSERT_GT(pass->getNumTextureUnitStates(), 0u);
        for (unsigned short i = 0; i < pass->getNumTextureUnitStates(); ++i) {
            const Ogre::TexturePtr& texture = pass->getTextureUnitState(i)->_getTexturePtr();
            ASSERT_TRUE(texture) << "unit " << i;
            EXPECT_TRUE(texture->isLoaded()) << texture->getName();
            // Both sides must be powers of two: 512 x 256 passes, 500 x 256 fails.
            EXPECT_TRUE(Ogre::Bitwise::isPO2(texture->getWidth()) && Ogre::Bitwise::isPO2(texture->getHeight()))
                << texture->getName();
        }
    }
}

// A marked barrel is its plain self with the mark added: the bonus barrel's grass is swapped for the
// marked grass, the heavy barrel's bands are multiplied in over its metal and reflection.
TEST(MaterialTest, MarkedBarrelsWearTheirPlainMaterialWithTheMark)
{
    RenderWindow::instance();
    // Gives the texture names of a material's first pass, or none for a missing material, so a
    // mismatch is reported rather than a null dereference.
    const auto textures = [](const char* name) {
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name);
        std::vector<std::string> names;
        if (!material)
            return names;
        material->load();
        const Ogre::Pass* pass = material->getBestTechnique()->getPass(0);
        for (unsigned short i = 0; i < pass->getNumTextureUnitStates(); ++i)
            names.push_back(pass->getTextureUnitState(i)->getTextureName());
        return names;
    };
    EXPECT_EQ(std::vector<std::string>{"grass_marked.png"}, textures("Barrels/BonusMarked"));
    // The heavy barrel must list exactly the bumpy metal's units in their order, then the mark
    // last.
    std::vector<std::string> metal = textures("Examples/BumpyMetal");
    metal.push_back("heavy_mark.png");
    EXPECT_EQ(metal, textures("Barrels/HeavyMarked"));

    const Ogre::Pass* heavy =
        Ogre::MaterialManager::getSingleton().getByName("Barrels/HeavyMarked")->getTechnique(0)->getPass(0);
    // Three units here means the metal has two, so unit 2 is the mark; modulate multiplies its
    // colour into what the first two produced.
    ASSERT_EQ(3u, heavy->getNumTextureUnitStates());
    EXPECT_EQ(Ogre::LBX_MODULATE, heavy->getTextureUnitState(2)->getColourBlendMode().operation);
}

TEST(MaterialTest, DebugOverlayHoldsTheSixTextAreasWithALoadableFont)
{
    RenderWindow::instance();
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    Ogre::Overlay* overlay = overlays.getByName("Core/DebugOverlay");
    ASSERT_TRUE(overlay);
    for (const char* name :
         {"Core/CurrFps", "Core/BestFps", "Core/WorstFps", "Core/NumTris", "Core/NumBatches", "Core/DebugText"}) {
        SCOPED_TRACE(name);
        // Checked first so a missing element fails here with its name traced, before
        // getOverlayElement is asked for it.
        ASSERT_TRUE(overlays.hasOverlayElement(name));
        Ogre::OverlayElement* element = overlays.getOverlayElement(name);
        EXPECT_EQ(element->getTypeName(), "TextArea");

        // Shown with the overlay: its top container belongs to it.
        Ogre::OverlayElement* top = element;
        // Climbs to the element's outermost container, the one whose parent is null.
        while (top->getParent())
            top = top->getParent();
        // getChild looks only among the overlay's own top containers, so a match means showing the
        // overlay shows this element.
        EXPECT_EQ(overlay->getChild(top->getName()), top);

        auto* text = static_cast<Ogre::TextAreaOverlayElement*>(element);
        const Ogre::FontPtr& font = text->getFont();
        ASSERT_TRUE(font) << "no font";
        // Loading it shows the font's resource can really be read, not only that a font is named.
        font->load();
        EXPECT_TRUE(font->isLoaded());
    }
}

/*
 * Rethrows the stored error to choose its text by type; the engine's handler comes first because
 * its exceptions also derive from std::exception.
 */
#include "ErrorReport.h"

#include <CEGUI/Exceptions.h>
#include <OgreException.h>

std::string describeError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Ogre::Exception& e) {
        return e.getFullDescription();
    } catch (const CEGUI::Exception& e) {
        return e.what();
    } catch (const std::exception& e) {
        return e.what();
    }
}

// The game's application: places the camera, gives the window its icon and class, lights the scene.
#pragma once

#include "shell_application.h"

#include <memory>

class MediaCheck;

class Core : public ShellApplication
{
public:
    Core();
    ~Core() override;

    // The engine's display dialog at start as the settings file says (at first it does), or in any
    // case when `always`.
    void chooseDisplayDialog(bool always);

protected:
    bool configureWindow() override;
    void dressWindow() override;
    void setupCamera() override;
    void installFrameListener() override;
    void buildScene() override;
    void installResourceListener() override;
    void initialiseResources() override;
    void beforeWindowDestroyed() override;

private:
    std::unique_ptr<MediaCheck> mMediaCheck;
};

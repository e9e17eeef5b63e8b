// Writes the settings file on a thread of its own: a slow or busy disk (two syncs a save) must never
// hold up a frame. Saves are written in order, and a save still waiting when a newer one comes is
// dropped for it, as the newer text holds all it did.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class SettingsWriter
{
public:
    // How a file is written: true when the whole text is in place.
    using Write = std::function<bool(const std::string& path, const std::string& text)>;

    struct Outcome
    {
        std::string path;
        bool written;
    };

    explicit SettingsWriter(Write write);
    // Writes what is still waiting, then ends.
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    void save(const std::string& path, const std::string& text);
    // The saves ended since the last call, oldest first; never waits.
    std::vector<Outcome> finished();
    // Waits until every save asked for has ended.
    void flush();

private:
    void run();

    Write mWrite;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    struct Save
    {
        std::string path, text;
    };
    std::optional<Save> mWaiting;
    bool mWriting = false;
    bool mStopping = false;
    std::vector<Outcome> mFinished;
    std::thread mThread;
};

/*
 * Runs one worker thread that takes the single waiting save, writes it through the given function
 * outside the lock, and records its outcome for finished(). save() overwrites whatever still
 * waits, so only the newest text of a burst reaches the disk, and flush() waits until neither a
 * waiting nor a running write is left.
 */
#include "SettingsWriter.h"

#include <utility>

SettingsWriter::SettingsWriter(Write write) : mWrite(std::move(write)), mThread([this] { run(); }) {}

SettingsWriter::~SettingsWriter()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mWake.notify_one();
    mThread.join();
}

void SettingsWriter::save(const std::string& path, const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mWaiting = Save{path, text};
    }
    mWake.notify_one();
}

std::vector<SettingsWriter::Outcome> SettingsWriter::finished()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return std::exchange(mFinished, {});
}

void SettingsWriter::flush()
{
    std::unique_lock<std::mutex> lock(mMutex);
    mIdle.wait(lock, [this] { return !mWaiting && !mWriting; });
}

void SettingsWriter::run()
{
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mWaiting || mStopping; });
        // Stopping ends the loop only once nothing waits, so the destructor's join still writes
        // the last save asked for.
        if (!mWaiting)
            return;
        const Save save = std::move(*mWaiting);
        mWaiting.reset();
        mWriting = true;
        lock.unlock();
        const bool written = mWrite(save.path, save.text);
        lock.lock();
        mWriting = false;
        mFinished.push_back({save.path, written});
        if (!mWaiting)
            mIdle.notify_all();
    }
}

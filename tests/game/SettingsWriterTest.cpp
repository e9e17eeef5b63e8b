// The settings writer on its own, with a write the test holds up as a slow disk would.
#include "SettingsWriter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A disk that takes each write only when the test lets it, and says what it was given.
class HeldDisk
{
public:
    bool write(const std::string& path, const std::string& text)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mStarted.push_back(path + ":" + text);
        mChanged.notify_all();
        mChanged.wait(lock, [this] { return mLetGo > 0; });
        --mLetGo;
        return path != "refused";
    }
    void letOneGo()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        ++mLetGo;
        mChanged.notify_all();
    }
    void waitForStarts(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [&] { return mStarted.size() >= count; });
    }
    std::vector<std::string> started()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mStarted;
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<std::string> mStarted;
    int mLetGo = 0;
};

std::string said(const std::vector<SettingsWriter::Outcome>& outcomes)
{
    std::string text;
    for (const SettingsWriter::Outcome& outcome : outcomes)
        text += outcome.path + (outcome.written ? " written;" : " refused;");
    return text;
}

} // namespace

// A save returns at once whatever the disk does; saves asked for meanwhile are written newest only,
// in order; each outcome is told once; flush waits for the disk.
TEST(SettingsWriter, SavesNeverWaitForTheDiskAndTheNewestTextWins)
{
    HeldDisk disk;
    SettingsWriter writer([&](const std::string& path, const std::string& text) { return disk.write(path, text); });
    writer.save("settings.cfg", "sound = off\n");
    disk.waitForStarts(1);
    // The disk holds the first write; these wait, and only the last of them is written.
    writer.save("settings.cfg", "sound = on\n");
    writer.save("settings.cfg", "volume = 5\n");
    EXPECT_EQ("", said(writer.finished()));

    disk.letOneGo();
    disk.waitForStarts(2);
    EXPECT_EQ("settings.cfg written;", said(writer.finished()));
    disk.letOneGo();
    writer.flush();
    EXPECT_EQ("settings.cfg written;", said(writer.finished()));
    EXPECT_EQ("", said(writer.finished()));
    const std::vector<std::string> expected = {"settings.cfg:sound = off\n", "settings.cfg:volume = 5\n"};
    EXPECT_EQ(expected, disk.started());

    writer.save("refused", "x\n");
    disk.letOneGo();
    writer.flush();
    EXPECT_EQ("refused refused;", said(writer.finished()));
}

// Ending writes what is still waiting: nothing the player changed is lost at exit.
TEST(SettingsWriter, EndingWritesWhatWaits)
{
    HeldDisk disk;
    {
        SettingsWriter writer([&](const std::string& path, const std::string& text) { return disk.write(path, text); });
        writer.save("settings.cfg", "a\n");
        disk.waitForStarts(1);
        writer.save("settings.cfg", "b\n");
        disk.letOneGo();
        disk.letOneGo();
    }
    const std::vector<std::string> expected = {"settings.cfg:a\n", "settings.cfg:b\n"};
    EXPECT_EQ(expected, disk.started());
}

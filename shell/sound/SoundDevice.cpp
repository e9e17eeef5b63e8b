/*
 * Plays sounds through OpenAL, either to the default device or to a loopback device whose mixed
 * samples render() hands back. The constructor opens device and context and makes a fixed pool of
 * one-shot sources plus one looping source; a failure at any step goes through fail(), which logs
 * and drops the context. load() decodes file bytes from memory with libsndfile into a buffer the
 * device keeps and frees on destruction. play() takes a pool source round-robin, and loop() and
 * stopLoop() drive the single loop source.
 */
#include "SoundDevice.h"

#include "QuietAudio.h"

#include <OgreLogManager.h>

#include <AL/al.h>
#include <AL/alext.h>

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace {
// Enough for a shot, a few impacts and the rules' signals at once; the oldest gives way beyond that.
const int ONE_SHOT_SOURCES = 24;

// Lines are dropped when the engine's log manager does not exist.
void logLine(const std::string& line)
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage("Sound: " + line);
}

// libsndfile reads the file's bytes from memory: no file is opened after start-up.
struct MemoryFile
{
    // A reference: the bytes must outlive the SNDFILE opened on them, which load() closes before
    // returning.
    const std::string& bytes;
    sf_count_t at;
};

sf_count_t memoryLength(void* file)
{
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(file)->bytes.size());
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* data)
{
    MemoryFile* file = static_cast<MemoryFile*>(data);
    // SEEK_SET counts from 0, SEEK_CUR from the position, anything else from the length; size 100,
    // at 40, SEEK_CUR -50 gives -10, clamped to 0.
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->at : memoryLength(data);
    file->at = std::clamp<sf_count_t>(base + offset, 0, memoryLength(data));
    return file->at;
}

sf_count_t memoryRead(void* out, sf_count_t count, void* data)
{
    MemoryFile* file = static_cast<MemoryFile*>(data);
    // At most what is left: asked for 64 with 10 bytes left, it reads 10; at the end it reads 0.
    const sf_count_t n = std::min(count, memoryLength(data) - file->at);
    std::memcpy(out, file->bytes.data() + file->at, static_cast<size_t>(n));
    file->at += n;
    return n;
}

// Opened for reading only, so writes store nothing.
sf_count_t memoryWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t memoryTell(void* data)
{
    return static_cast<MemoryFile*>(data)->at;
}
}

SoundDevice::SoundDevice(Output output) : mLoopback(output == Output::Loopback)
{
    keepAudioReportsOffTheTerminal();
    // Zero-terminated; all zeros asks for the device's defaults, and the nine slots hold the
    // loopback list exactly, terminator included.
    ALCint attributes[] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (mLoopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            fail("the OpenAL library has no loopback device");
            return;
        }
        // The loopback functions belong to an extension and are fetched by name.
        auto open =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        mDevice = open(nullptr);
        // Stereo 16-bit at LOOPBACK_RATE is the layout render() hands back, two shorts per frame.
        const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                             ALC_STEREO_SOFT,
                                             ALC_FORMAT_TYPE_SOFT,
                                             ALC_SHORT_SOFT,
                                             ALC_FREQUENCY,
                                             LOOPBACK_RATE,
                                             ALC_HRTF_SOFT,
                                             ALC_FALSE,
                                             0};
        std::copy(std::begin(loopbackAttributes), std::end(loopbackAttributes), attributes);
    } else {
        mDevice = alcOpenDevice(nullptr);
    }
    if (!mDevice) {
        fail("no audio device could be opened");
        return;
    }
    mContext = alcCreateContext(mDevice, attributes);
    if (!mContext || !alcMakeContextCurrent(mContext)) {
        fail("the audio device refused a context");
        return;
    }
    // Clears any earlier error so the check below sees only the source generation.
    alGetError();
    mSources.resize(ONE_SHOT_SOURCES);
    alGenSources(ONE_SHOT_SOURCES, mSources.data());
    alGenSources(1, &mLoopSource);
    if (alGetError() != AL_NO_ERROR) {
        mSources.clear();
        mLoopSource = 0;
        fail("the audio device has no voices to play on");
        return;
    }
    // At the default position and relative to the listener, the loop sits on the listener and does
    // not pan or fade as the camera moves.
    alSourcei(mLoopSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(mLoopSource, AL_LOOPING, AL_TRUE);
    // Clamped: closer than a source's reference distance, its gain does not rise above the value
    // it was given.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    const ALCchar* name = alcGetString(mDevice, ALC_DEVICE_SPECIFIER);
    logLine(std::string("playing through ") + (name ? name : "an unnamed device"));
}

SoundDevice::~SoundDevice()
{
    // Without a context, only the device is left to close.
    if (mContext) {
        alSourceStopv(static_cast<ALsizei>(mSources.size()), mSources.data());
        alSourceStop(mLoopSource);
        alDeleteSources(static_cast<ALsizei>(mSources.size()), mSources.data());
        alDeleteSources(1, &mLoopSource);
        alDeleteBuffers(static_cast<ALsizei>(mBuffers.size()), mBuffers.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(mContext);
    }
    if (mDevice)
        alcCloseDevice(mDevice);
}

void SoundDevice::fail(const std::string& why)
{
    logLine(why + "; the game runs silent");
    // The device stays open for the destructor to close; with mContext null the destructor skips
    // the source and buffer cleanup.
    if (mContext) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(mContext);
        mContext = nullptr;
    }
}

unsigned int SoundDevice::load(const std::string& name, const std::string& bytes)
{
    if (!ready())
        return 0;
    MemoryFile file{bytes, 0};
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sound) {
        // With a null handle, sf_strerror reports the error of the last failed open.
        logLine(name + ": " + sf_strerror(nullptr) + "; that sound stays silent");
        return 0;
    }
    // Interleaved, room for every frame of every channel: 1000 stereo frames take 2000 shorts.
    std::vector<short> samples(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_short(sound, samples.data(), info.frames);
    sf_close(sound);
    // read counts frames; anything but mono or stereo is refused, since those are the only two
    // formats passed to OpenAL here.
    if (read <= 0 || info.channels < 1 || info.channels > 2) {
        logLine(name + ": no sound of one or two channels in it; that sound stays silent");
        return 0;
    }
    alGetError();
    unsigned int buffer = 0;
    alGenBuffers(1, &buffer);
    // The size comes from the frames actually read: 1000 stereo frames of 2-byte samples make 4000
    // bytes.
    alBufferData(buffer, info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(read * info.channels * static_cast<sf_count_t>(sizeof(short))), info.samplerate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        logLine(name + ": the audio device refused its samples; that sound stays silent");
        return 0;
    }
    // Kept so the destructor deletes every buffer; play() and loop() take 0 as no sound.
    mBuffers.push_back(buffer);
    return buffer;
}

void SoundDevice::setReferenceDistance(float reference)
{
    // Only the one-shot pool takes it.
    for (unsigned int source : mSources)
        alSourcef(source, AL_REFERENCE_DISTANCE, reference);
}

unsigned int SoundDevice::nextSource()
{
    // The first idle one after the last used; with none idle, the one after the last used, which
    // is the one that started longest ago.
    for (size_t i = 0; i < mSources.size(); ++i) {
        // With 24 sources and mNextSource 22, i visits 22, 23, 0, 1 and so on; if 0 is idle (i is
        // 2), mNextSource becomes 1.
        const unsigned int source = mSources[(mNextSource + i) % mSources.size()];
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            mNextSource = (mNextSource + i + 1) % mSources.size();
            return source;
        }
    }
    const unsigned int oldest = mSources[mNextSource];
    mNextSource = (mNextSource + 1) % mSources.size();
    // Stopped first, because OpenAL does not change the buffer of a playing source.
    alSourceStop(oldest);
    return oldest;
}

void SoundDevice::play(unsigned int buffer, const Ogre::Vector3& position, float gain, float pitch, bool relative)
{
    if (!ready() || buffer == 0)
        return;
    const unsigned int source = nextSource();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // Set on every call, since the source may last have played the other kind.
    alSourcei(source, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
    alSource3f(source, AL_POSITION, position.x, position.y, position.z);
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_PITCH, pitch);
    alSourcePlay(source);
}

void SoundDevice::loop(unsigned int buffer, float gain, float pitch)
{
    if (!ready() || buffer == 0)
        return;
    alSourcef(mLoopSource, AL_GAIN, gain);
    alSourcef(mLoopSource, AL_PITCH, pitch);
    // Gain and pitch follow every call, but the buffer is set only when the loop starts, so
    // another buffer given while it plays is ignored until stopLoop().
    if (!mLoopPlaying) {
        alSourcei(mLoopSource, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcePlay(mLoopSource);
        mLoopPlaying = true;
    }
}

void SoundDevice::stopLoop()
{
    if (!ready() || !mLoopPlaying)
        return;
    alSourceStop(mLoopSource);
    mLoopPlaying = false;
}

void SoundDevice::setListener(const Ogre::Vector3& position, const Ogre::Vector3& forward, const Ogre::Vector3& up)
{
    if (!ready())
        return;
    // Both libraries are right-handed with y up, so the camera's axes are the listener's.
    const float orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

void SoundDevice::setEnabled(bool enabled)
{
    mEnabled = enabled;
    // Muting goes through the listener gain, so sources keep playing and mVolume is kept for when
    // sound returns.
    if (ready())
        alListenerf(AL_GAIN, enabled ? mVolume : 0.0f);
}

void SoundDevice::setVolume(float volume)
{
    // Clamped to 0..1, so 1.4 becomes 1 and -0.2 becomes 0, then reapplied through setEnabled so a
    // muted device stays silent.
    mVolume = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    setEnabled(mEnabled);
}

std::vector<short> SoundDevice::render(int frames)
{
    if (!ready() || !mLoopback)
        return {};
    // Fetched on the first call only and kept for the rest of the process.
    static auto renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(mDevice, "alcRenderSamplesSOFT"));
    // Two shorts per frame, matching the loopback format: 512 frames give 1024 samples.
    std::vector<short> samples(static_cast<size_t>(frames) * 2);
    renderSamples(mDevice, samples.data(), frames);
    return samples;
}

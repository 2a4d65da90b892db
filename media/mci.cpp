// SPDX-License-Identifier: GPL-3.0-or-later
#include "mci.h"

#include "mcicommand.h"
#include "soundcheck.h"

#include "runtime/ansi.h"

#include <QFile>
#include <QFileInfo>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace media {

namespace {

// General MIDI instruments for the synthesiser, first one present wins.
constexpr const char *SoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

// The output format: CD quality; a buffer of about 46 ms.
constexpr int OutputRate = 44100;
constexpr int OutputChannels = 2;
constexpr int OutputBufferFrames = 2048;

// Loading a MIDI file reads the whole sound font; at exit we wait that long
// at most and then leave the worker to the end of the process.
constexpr std::chrono::seconds WorkerExitWait{3};

Mix_MusicType mixerType(SoundKind kind)
{
    switch (kind) {
    case SoundKind::Midi: return MUS_MID;
    case SoundKind::Mp3: return MUS_MP3;
    case SoundKind::Wav: return MUS_WAV;
    case SoundKind::Unknown: break;
    }
    return MUS_NONE;
}

struct Job {
    MciCommand::Verb verb = MciCommand::Stop;
    QString path;
};

// The file's kind, or the code that says why it cannot be played.
int checkFile(const QString &path, SoundKind &kind)
{
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return MciCannotOpen;
    kind = soundKindOf(file);
    return kind == SoundKind::Unknown ? MciBadFile : MciOk;
}

// One sound output and one worker thread that loads and plays. Commands come
// from the window's thread and only leave a job for the worker, the newest
// replacing any not yet taken: a play after a stop, or a play after a play,
// ends the same as if each had run.
class Player {
public:
    int play(const QString &path)
    {
        std::lock_guard api(apiMutex_);
        SoundKind kind = SoundKind::Unknown;
        if (const int checked = checkFile(path, kind); checked != MciOk)
            return checked;
        if (!openOutput())
            return MciNoDevice;
        playing_ = QFileInfo(path).absoluteFilePath();
        post({MciCommand::Play, path});
        return MciOk;
    }

    int stop(const QString &path)
    {
        std::lock_guard api(apiMutex_);
        // Note: stopping music that is not playing succeeds and does nothing.
        if (outputOpen_ && !playing_.isEmpty() && QFileInfo(path).absoluteFilePath() == playing_) {
            playing_.clear();
            post({MciCommand::Stop, path});
        }
        return MciOk;
    }

    void shutdown()
    {
        std::lock_guard api(apiMutex_);
        if (!outputOpen_ || abandoned_)
            return;
        std::unique_lock lock(mutex_);
        quit_ = true;
        wake_.notify_all();
        if (!workerDone_.wait_for(lock, WorkerExitWait, [this] { return workerEnded_; })) {
            // The worker is stuck in a decoder; it and the sound output stay
            // as they are until the process ends.
            abandoned_ = true;
            worker_.detach();
            return;
        }
        lock.unlock();
        worker_.join();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        outputOpen_ = false;
        quit_ = false;
        workerEnded_ = false;
        job_.reset();
        playing_.clear();
    }

private:
    bool openOutput()
    {
        if (outputOpen_)
            return true;
        if (abandoned_)
            return false;
        // SDL would otherwise take over SIGINT and SIGTERM, and the program
        // would no longer end when asked to.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        if (Mix_OpenAudioDevice(OutputRate, AUDIO_S16SYS, OutputChannels, OutputBufferFrames, nullptr, 0) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // The mixer ignores the sound-font environment variable unless told.
        for (const char *font : SoundFonts) {
            if (QFileInfo(QFile::decodeName(font)).isFile()) {
                Mix_SetSoundFonts(font);
                break;
            }
        }
        outputOpen_ = true;
        worker_ = std::thread([this] { run(); });
        return true;
    }

    void post(Job job)
    {
        std::lock_guard lock(mutex_);
        job_ = std::move(job);
        wake_.notify_all();
    }

    // The worker: everything that touches the music runs here.
    void run()
    {
        Mix_Init(MIX_INIT_MID | MIX_INIT_MP3);
        Mix_Music *music = nullptr;
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return quit_ || job_.has_value(); });
                if (quit_)
                    break;
                job = std::move(*job_);
                job_.reset();
            }
            if (music) {
                Mix_HaltMusic();
                Mix_FreeMusic(music);
                music = nullptr;
            }
            if (job.verb == MciCommand::Play)
                music = load(job.path);
            // Once only: a damaged MIDI file can load and then never end, and
            // looped it would keep the synthesiser busy for good.
            if (music && Mix_PlayMusic(music, 1) != 0) {
                Mix_FreeMusic(music);
                music = nullptr;
            }
        }
        if (music) {
            Mix_HaltMusic();
            Mix_FreeMusic(music);
        }
        std::lock_guard lock(mutex_);
        workerEnded_ = true;
        workerDone_.notify_all();
    }

    // The file is checked again: it may have changed since the command.
    static Mix_Music *load(const QString &path)
    {
        SoundKind kind = SoundKind::Unknown;
        if (checkFile(path, kind) != MciOk)
            return nullptr;
        SDL_RWops *stream = SDL_RWFromFile(QFile::encodeName(path).constData(), "rb");
        if (!stream)
            return nullptr;
        return Mix_LoadMUSType_RW(stream, mixerType(kind), 1);
    }

    std::mutex apiMutex_; // one command at a time, whichever thread sends it
    bool outputOpen_ = false;
    bool abandoned_ = false;
    QString playing_; // absolute path of the last play not yet stopped
    std::thread worker_;

    std::mutex mutex_; // guards what the worker shares
    std::condition_variable wake_;
    std::condition_variable workerDone_;
    std::optional<Job> job_;
    bool quit_ = false;
    bool workerEnded_ = false;
};

// Never destroyed: an abandoned worker may still be using it at exit.
Player &player()
{
    static Player *const instance = new Player;
    return *instance;
}

QString decodeCommand(const QByteArray &command)
{
    const qsizetype end = command.indexOf('\0');
    return runtime::fromAnsi(end < 0 ? QByteArrayView(command) : QByteArrayView(command).first(end));
}

} // namespace

int mciExecute(const QByteArray &command)
{
    const std::optional<MciCommand> parsed = parseMciCommand(decodeCommand(command));
    if (!parsed)
        return MciUnknownCommand;
    return parsed->verb == MciCommand::Play ? player().play(parsed->path) : player().stop(parsed->path);
}

void mciShutdown()
{
    player().shutdown();
}

} // namespace media

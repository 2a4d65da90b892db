// SPDX-License-Identifier: GPL-3.0-or-later
#include "mci.h"

#include "audiostack.h"
#include "mcicommand.h"
#include "miditune.h"
#include "soundcheck.h"
#include "synthsettings.h"

#include "runtime/ansi.h"
#include "system/regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace media {

namespace {

// The mixer asks for sound this many frames at a time: at 22.05 kHz the audio
// thread wakes some five times a second, and a stop is heard within 0.2 s.
constexpr int OutputBufferFrames = 4096;

// Loading music reads the file, and for MIDI a sound font; at exit we wait
// that long at most and then leave the worker to the end of the process.
constexpr std::chrono::seconds WorkerExitWait{3};

// Closing the output waits for the device to drain two buffers (some 0.4 s).
// After a stop or the music's end it stays open, silent, this long first: a
// stop on the way out is followed by the exit, which leaves the device to the
// end of the process and so never waits for it.
constexpr std::chrono::seconds OutputLinger{1};

// Of the files' own loudness, for the plays to come.
std::atomic<int> volumePercent = 100;

struct Job {
    MciCommand::Verb verb = MciCommand::Stop;
    QString path;
};

// The file's format, or the code that says why it cannot be played.
int checkFile(const QString &path, SoundFormat &format)
{
    // Opened so that a FIFO or a device in the music's place cannot block the window.
    QFile file;
    if (!sys::openRegularFile(file, path))
        return MciCannotOpen;
    format = soundFormatOf(file);
    return format.kind == SoundKind::Unknown ? MciBadFile : MciOk;
}

void musicEnded();

// The sound output and what plays through it; used on the worker only. The
// output is open exactly while something plays: it opens for each play in
// the format of the file, so that nothing is converted on our side, and
// closes when the music ends or is stopped.
class Output {
public:
    // False when nothing plays: no audio libraries, no sound output, or a file
    // the decoder refuses.
    bool play(const QString &path)
    {
        stopMusic();
        SoundFormat format;
        // The file is checked again: it may have changed since the command.
        if (checkFile(path, format) != MciOk) {
            close();
            return false;
        }
        if (!stack_)
            stack_ = audioStack();
        if (!stack_) {
            outputFailed_ = true;
            return false;
        }

        std::unique_ptr<MidiTune> tune;
        if (format.kind == SoundKind::Midi) {
            QFile file;
            if (sys::openRegularFile(file, path))
                tune = MidiTune::create(*stack_, file.readAll(), musicEnded, volumePercent / 100.0);
            if (!tune) {
                close();
                return false;
            }
            format.rate = synth::Rate;
            format.channels = synth::Channels;
        }
        if (!open(format.rate, format.channels)) {
            outputFailed_ = true;
            return false;
        }
        outputFailed_ = false;

        if (tune) {
            tune_ = std::move(tune);
            stack_->Mix_HookMusic(MidiTune::render, tune_.get());
            return true;
        }
        SDL_RWops *stream = stack_->SDL_RWFromFile(QFile::encodeName(path).constData(), "rb");
        music_ = stream ? stack_->Mix_LoadMUSType_RW(stream, format.kind == SoundKind::Mp3 ? MUS_MP3 : MUS_WAV, 1)
                        : nullptr;
        stack_->Mix_VolumeMusic(volumePercent * MIX_MAX_VOLUME / 100);
        // Once only: music is never looped.
        if (!music_ || stack_->Mix_PlayMusic(music_, 1) != 0) {
            close();
            return false;
        }
        return true;
    }

    // Whether the last play found no audio libraries or no sound output.
    bool outputFailed() const { return outputFailed_; }
    // Open with nothing playing.
    bool openAndSilent() const { return open_ && !music_ && !tune_; }

    // Stops the music; after it no end notice comes for that music.
    void stopMusic()
    {
        if (music_) {
            stack_->Mix_HaltMusic();
            stack_->Mix_FreeMusic(music_);
            music_ = nullptr;
        }
        if (tune_) {
            // The mixer takes the audio lock: the hook is not running after it.
            stack_->Mix_HookMusic(nullptr, nullptr);
            tune_.reset();
        }
    }

    void close()
    {
        stopMusic();
        if (!open_)
            return;
        stack_->Mix_CloseAudio();
        stack_->Mix_Quit();
        stack_->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
    }

private:
    bool open(int rate, int channels)
    {
        if (open_ && rate == rate_ && channels == channels_)
            return true;
        close();
        // SDL would otherwise take over SIGINT and SIGTERM, and the program
        // would no longer end when asked to.
        stack_->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (stack_->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        if (stack_->Mix_OpenAudioDevice(rate, AUDIO_S16SYS, channels, OutputBufferFrames, nullptr, 0) != 0) {
            stack_->SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        stack_->Mix_HookMusicFinished(musicEnded);
        open_ = true;
        rate_ = rate;
        channels_ = channels;
        return true;
    }

    const AudioStack *stack_ = nullptr;
    bool open_ = false;
    bool outputFailed_ = false;
    int rate_ = 0;
    int channels_ = 0;
    Mix_Music *music_ = nullptr;
    std::unique_ptr<MidiTune> tune_;
};

// One worker thread that loads, plays and closes. Commands come from the
// window's thread and only leave a job for the worker, the newest replacing
// any not yet taken: a play after a stop, or a play after a play, ends the
// same as if each had run. The worker starts with the first play, so nothing
// of the audio stack is loaded before music is asked for.
class Player {
public:
    int play(const QString &path)
    {
        std::lock_guard api(apiMutex_);
        SoundFormat format;
        if (const int checked = checkFile(path, format); checked != MciOk)
            return checked;
        if (abandoned_)
            return MciNoDevice;
        if (!worker_.joinable())
            worker_ = std::thread([this] { run(); });
        playing_ = QFileInfo(path).absoluteFilePath();
        post({MciCommand::Play, path});
        // Note: the output opens on the worker; a play learns of the output
        // failing only from the play before it. Each play tries again.
        return outputFailed_ ? MciNoDevice : MciOk;
    }

    int stop(const QString &path)
    {
        std::lock_guard api(apiMutex_);
        // Note: stopping music that is not playing succeeds and does nothing.
        if (worker_.joinable() && !playing_.isEmpty() && QFileInfo(path).absoluteFilePath() == playing_) {
            playing_.clear();
            post({MciCommand::Stop, path});
        }
        return MciOk;
    }

    void shutdown()
    {
        std::lock_guard api(apiMutex_);
        if (!worker_.joinable() || abandoned_)
            return;
        std::unique_lock lock(mutex_);
        quit_ = true;
        wake_.notify_all();
        if (!workerDone_.wait_for(lock, WorkerExitWait, [this] { return workerEnded_; })) {
            // The worker is stuck in a decoder or a sound server; it and the
            // sound output stay as they are until the process ends.
            abandoned_ = true;
            worker_.detach();
            return;
        }
        lock.unlock();
        worker_.join();
        quit_ = false;
        workerEnded_ = false;
        ended_ = false;
        job_.reset();
        playing_.clear();
    }

    // From the audio thread, or from the worker halting the music.
    void musicEnded()
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
        wake_.notify_all();
    }

private:
    void post(Job job)
    {
        std::lock_guard lock(mutex_);
        job_ = std::move(job);
        wake_.notify_all();
    }

    // The worker: everything that touches the audio stack runs here.
    void run()
    {
        // A worker after a shutdown: the device the last one left open is
        // closed, so that every play after it opens its own.
        output_.close();
        for (;;) {
            std::optional<Job> job;
            {
                std::unique_lock lock(mutex_);
                const auto woken = [this] { return quit_ || job_.has_value() || ended_; };
                if (output_.openAndSilent()) {
                    if (!wake_.wait_for(lock, OutputLinger, woken)) {
                        lock.unlock();
                        output_.close();
                        continue;
                    }
                } else {
                    wake_.wait(lock, woken);
                }
                if (quit_)
                    break;
                job = std::exchange(job_, std::nullopt);
            }
            output_.stopMusic();
            {
                // Whatever ended before this point was the music just stopped.
                std::lock_guard lock(mutex_);
                ended_ = false;
            }
            if (job && job->verb == MciCommand::Play) {
                output_.play(job->path);
                outputFailed_ = output_.outputFailed();
            }
        }
        // Silent at once; the device is left open, to go with the process
        // without draining.
        output_.stopMusic();
        std::lock_guard lock(mutex_);
        workerEnded_ = true;
        workerDone_.notify_all();
    }

    Output output_; // the worker's alone; kept from one worker to the next
    std::mutex apiMutex_; // one command at a time, whichever thread sends it
    bool abandoned_ = false;
    QString playing_; // absolute path of the last play not yet stopped
    std::thread worker_;
    std::atomic<bool> outputFailed_ = false;

    std::mutex mutex_; // guards what the worker shares
    std::condition_variable wake_;
    std::condition_variable workerDone_;
    std::optional<Job> job_;
    bool ended_ = false;
    bool quit_ = false;
    bool workerEnded_ = false;
};

// Never destroyed: an abandoned worker may still be using it at exit.
Player &player()
{
    static Player *const instance = new Player;
    return *instance;
}

void musicEnded()
{
    player().musicEnded();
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

void mciSetVolume(int percent)
{
    volumePercent = std::clamp(percent, 0, 100);
}

void mciShutdown()
{
    player().shutdown();
}

} // namespace media

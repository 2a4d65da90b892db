// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QSocketNotifier;

namespace sys {

// True unless `bytes` are a picture cut short: a JPEG must reach its end of
// image marker, a GIF its trailer, a BMP must hold every pixel row its header
// declares. Their decoders would show a cut file's missing part grey or
// black; other formats' decoders fail on it by themselves.
bool pictureIsComplete(const QByteArray &bytes);

// Works out a picture on a thread of its own, so that no file can hold the
// window back. The window takes the picture if it is ready in a moment, or is
// handed it later by `arrived`. A picture that takes longer than the time
// limit is dropped, and a job stuck in a read is left to itself: its thread
// never keeps the program from ending. Where no thread can be had, the job
// is done at once by the caller.
class PictureWorker final : public QObject {
    Q_OBJECT
public:
    PictureWorker(std::function<QImage()> job, std::chrono::milliseconds timeLimit);
    ~PictureWorker() override;

    // The picture if the job ends within `wait`; otherwise nothing, and
    // `arrived` brings it if it comes within the time limit.
    std::optional<QImage> take(std::chrono::milliseconds wait);

signals:
    // The picture, once the job has ended, unless take() had it already.
    void arrived(const QImage &picture);

private:
    struct Shared;
    void deliver();
    void giveUp();

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace sys

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/form1.h"
#include "system/clock.h"
#include "runtime/random.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// Hands out the given numbers in turn.
class SequenceRandom final : public runtime::RandomSource {
public:
    explicit SequenceRandom(QList<float> values) : values_(std::move(values)) {}
    float next() override { return values_.at(next_++ % values_.size()); }

private:
    QList<float> values_;
    qsizetype next_ = 0;
};

// A window on a pinned date, with its own folders and a recorder in place of
// the sound device. The window is made when first used, so that the
// files a test adds are there as they would be at a real start.
struct WindowFixture {
    QTemporaryDir folder;
    sys::FixedClock clock;
    SequenceRandom random{{0.5f}};
    QByteArrayList commands;
    QLocale locale;
    // The program's large copies of its pictures, from the sources.
    QString finerPictures = QStringLiteral(FINER_PICTURES_DIR);
    QString keptPictures;  // none kept unless a test names the folder
    std::unique_ptr<app::Form1> form;

    explicit WindowFixture(QDateTime now, QLocale locale = QLocale(QLocale::Russian, QLocale::Russia))
        : clock(std::move(now)), locale(std::move(locale))
    {
        QDir(folder.path()).mkpath(QStringLiteral("Data"));
    }

    // What the window gets: the fixture's clock and folders, and the
    // recorder. Windows made from it all record into `commands`.
    app::Environment environment()
    {
        return app::Environment{
            .clock = clock,
            .random = random,
            .mci = [this](const QByteArray &command) {
                commands.append(command);
                return 0;
            },
            .files = {.nameDayFile = folder.filePath(QStringLiteral("Data/name.txt")),
                      .pictureFile = folder.filePath(QStringLiteral("Data/velmar.jpg")),
                      .musicFolder = folder.path(),
                      .finerPictures = finerPictures,
                      .keptPictures = keptPictures},
            .locale = locale,
        };
    }

    app::Form1 &window()
    {
        if (!form)
            form = std::make_unique<app::Form1>(environment());
        return *form;
    }

    void addFile(const QString &relativePath, const QByteArray &bytes = "x")
    {
        const QString path = folder.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    app::Form1 &operator*() { return window(); }
    app::Form1 *operator->() { return &window(); }
};

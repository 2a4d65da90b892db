// SPDX-License-Identifier: GPL-3.0-or-later
#include "savefile.h"

#include "failure.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

// As many links as the kernel follows in one path.
constexpr int LinkLimit = 40;

// Writes straight to a descriptor and keeps the error number of the first
// failed call: Qt's file classes keep only a text, and QSaveFile reports a
// commit whose last flush failed as done.
class DescriptorOutput final : public QIODevice {
public:
    explicit DescriptorOutput(int descriptor) : descriptor_(descriptor) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    int failure() const { return failure_; }

    bool seek(qint64 position) override
    {
        if (failure_ == 0 && ::lseek(descriptor_, position, SEEK_SET) < 0)
            failure_ = errno;
        return failure_ == 0 && QIODevice::seek(position);
    }

    qint64 size() const override
    {
        struct stat info {};
        return ::fstat(descriptor_, &info) == 0 ? info.st_size : 0;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 length) override
    {
        qint64 done = 0;
        while (failure_ == 0 && done < length) {
            const ssize_t written = ::write(descriptor_, data + done, size_t(length - done));
            if (written >= 0)
                done += written;
            else if (errno != EINTR)
                failure_ = errno;
        }
        return failure_ == 0 ? done : -1;
    }

private:
    int descriptor_;
    int failure_ = 0;
};

SaveResult failed(const QString &reason)
{
    return {.saved = false, .reason = reason};
}

QByteArray folderOf(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash);
}

// The name the content goes under: `name` itself, or where the user's own
// links lead from it. Empty, with `reason` set, where nothing may be written.
// `mode` is the permission bits of the file standing there, or nothing for a
// free name.
QByteArray finalName(QByteArray name, QString &reason, std::optional<mode_t> &mode)
{
    for (int hop = 0; hop <= LinkLimit; ++hop) {
        struct stat standing {};
        if (::lstat(name.constData(), &standing) != 0) {
            // A free name; a missing folder is told by the open.
            if (errno == ENOENT)
                return name;
            reason = failureReason(errno);
            return {};
        }
        if (S_ISREG(standing.st_mode)) {
            mode = standing.st_mode & 07777;
            return name;
        }
        if (!S_ISLNK(standing.st_mode)) {
            reason = notRegularReason(standing.st_mode);
            return {};
        }
        if (standing.st_uid != ::geteuid()) {
            reason = QStringLiteral("это символическая ссылка другого пользователя");
            return {};
        }
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (length < 0 || length >= target.size()) {
            reason = failureReason(length < 0 ? errno : ENAMETOOLONG);
            return {};
        }
        target.truncate(length);
        name = target.startsWith('/') ? target : folderOf(name) + '/' + target;
    }
    reason = failureReason(ELOOP);
    return {};
}

// A new file beside `name` that no one else has: its path, its descriptor in
// `descriptor`, or the error number in `failure`.
QByteArray makePart(const QByteArray &name, int &descriptor, int &failure)
{
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray stem = name.left(slash + 1) + '.' + name.mid(slash + 1) + '.';
    for (;;) {
        const QByteArray part = stem + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".part";
        descriptor = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (descriptor >= 0)
            return part;
        if (errno != EEXIST) {
            failure = errno;
            return {};
        }
    }
}

} // namespace

SaveResult saveWhole(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    QString reason;
    std::optional<mode_t> mode;
    const QByteArray name = finalName(QFile::encodeName(path), reason, mode);
    if (name.isEmpty())
        return failed(reason.isEmpty() ? failureReason(ENOENT) : reason);
    int descriptor = -1;
    int failure = 0;
    const QByteArray part = makePart(name, descriptor, failure);
    if (part.isEmpty())
        return failed(failureReason(failure));
    // A file written again keeps who may read it.
    if (mode)
        ::fchmod(descriptor, *mode);

    DescriptorOutput out(descriptor);
    const bool composed = write(out);
    failure = out.failure();
    // The data is on the disk before it takes the name; a disk that fills on
    // the way back tells it here. A file system that cannot sync says EINVAL.
    if (failure == 0 && ::fdatasync(descriptor) != 0 && errno != EINVAL)
        failure = errno;
    if (::close(descriptor) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && composed && ::rename(part.constData(), name.constData()) == 0)
        return {.saved = true, .reason = {}};
    if (failure == 0 && composed)
        failure = errno;
    ::unlink(part.constData());
    return failed(failure != 0 ? failureReason(failure) : QStringLiteral("не удалось составить содержимое"));
}

} // namespace sys

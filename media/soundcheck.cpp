// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundcheck.h"

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <cstdint>

namespace media {

namespace {

// A MIDI file is read into memory whole by the synthesiser; real tunes are far
// below this.
constexpr qint64 MaxMidiSize = 16 * 1024 * 1024;
// ID3 tags may be followed by zero padding before the first frame.
constexpr qint64 MaxMp3Padding = 64 * 1024;
// Every chunk is at least eight bytes, but a walk over millions of empty
// chunks would still stall the window; sound files have a handful.
constexpr int MaxChunks = 4096;

// Exactly `size` bytes at `offset`, or an empty array.
QByteArray readAt(QIODevice &device, qint64 offset, qint64 size)
{
    if (offset < 0 || size <= 0 || !device.seek(offset))
        return {};
    QByteArray bytes = device.read(size);
    return bytes.size() == size ? bytes : QByteArray();
}

bool isMidi(QIODevice &device)
{
    const qint64 fileSize = device.size();
    if (fileSize > MaxMidiSize)
        return false;
    const QByteArray header = readAt(device, 0, 14);
    if (header.isEmpty() || !header.startsWith("MThd") || qFromBigEndian<quint32>(header.constData() + 4) != 6)
        return false;
    const int format = qFromBigEndian<quint16>(header.constData() + 8);
    const int trackCount = qFromBigEndian<quint16>(header.constData() + 10);
    const std::uint16_t division = qFromBigEndian<quint16>(header.constData() + 12);
    if (format > 2 || trackCount < 1)
        return false;
    if (division & 0x8000) {
        // SMPTE time: frames per second as a negative byte, then ticks per frame.
        const int frames = -static_cast<std::int8_t>(division >> 8);
        if ((frames != 24 && frames != 25 && frames != 29 && frames != 30) || (division & 0xff) == 0)
            return false;
    } else if (division == 0) {
        return false;
    }

    // Each track must lie wholly inside the file and close with its
    // end-of-track event; chunks of other types are skipped, as the format
    // allows.
    qint64 offset = 14;
    int tracksFound = 0;
    for (int chunk = 0; chunk < MaxChunks && tracksFound < trackCount; ++chunk) {
        const QByteArray chunkHeader = readAt(device, offset, 8);
        if (chunkHeader.isEmpty())
            return false;
        const qint64 size = qFromBigEndian<quint32>(chunkHeader.constData() + 4);
        const qint64 body = offset + 8;
        if (body + size > fileSize)
            return false;
        if (chunkHeader.startsWith("MTrk")) {
            if (size < 4 || readAt(device, body + size - 3, 3) != QByteArray("\xff\x2f\x00", 3))
                return false;
            ++tracksFound;
        }
        offset = body + size;
    }
    return tracksFound == trackCount;
}

// The rate and channels of a four-byte MPEG audio frame header that a decoder
// accepts, or an unknown format.
SoundFormat mpegFrameFormat(const QByteArray &h)
{
    if (h.size() < 4)
        return {};
    const auto b1 = static_cast<unsigned char>(h[1]);
    const auto b2 = static_cast<unsigned char>(h[2]);
    const auto b3 = static_cast<unsigned char>(h[3]);
    const int version = (b1 >> 3) & 3; // 0: MPEG 2.5, 2: MPEG 2, 3: MPEG 1
    const int rateIndex = (b2 >> 2) & 3;
    const bool sound = static_cast<unsigned char>(h[0]) == 0xff && (b1 & 0xe0) == 0xe0
        && version != 1           // reserved
        && ((b1 >> 1) & 3) != 0   // layer: reserved
        && (b2 >> 4) != 15        // bit rate: bad
        && rateIndex != 3         // sample rate: reserved
        && (b3 & 3) != 2;         // emphasis: reserved
    if (!sound)
        return {};
    constexpr int Mpeg1Rates[] = {44100, 48000, 32000};
    const int divisor = version == 3 ? 1 : version == 2 ? 2 : 4;
    const int channels = (b3 >> 6) == 3 ? 1 : 2; // mode 3 is one channel
    return {SoundKind::Mp3, Mpeg1Rates[rateIndex] / divisor, channels};
}

SoundFormat mp3Format(QIODevice &device)
{
    const QByteArray start = readAt(device, 0, 10);
    if (start.isEmpty())
        return {};
    if (!start.startsWith("ID3"))
        return mpegFrameFormat(start);

    const auto major = static_cast<unsigned char>(start[3]);
    const auto revision = static_cast<unsigned char>(start[4]);
    const auto flags = static_cast<unsigned char>(start[5]);
    if (major < 2 || major > 4 || revision == 0xff)
        return {};
    qint64 tagSize = 0;
    for (int i = 6; i < 10; ++i) {
        const auto b = static_cast<unsigned char>(start[i]);
        if (b & 0x80) // the size is written seven bits a byte
            return {};
        tagSize = (tagSize << 7) | b;
    }
    qint64 offset = 10 + tagSize + ((major == 4 && (flags & 0x10)) ? 10 : 0);
    // Note: a tag may be padded with zeros past its stated size; the first
    // frame comes after them.
    const QByteArray after = readAt(device, offset, std::min(MaxMp3Padding + 4, device.size() - offset));
    qsizetype skip = 0;
    while (skip < after.size() && after[skip] == '\0')
        ++skip;
    return mpegFrameFormat(after.mid(skip, 4));
}

// The sample formats the WAV decoder reads.
struct WavFormat {
    std::uint16_t tag;
    std::uint16_t bits;
};

constexpr WavFormat WavFormats[] = {
    {1, 8}, {1, 16}, {1, 24}, {1, 32}, // integer PCM
    {3, 32}, {3, 64},                  // IEEE float
    {6, 8},                            // A-law
    {7, 8},                            // mu-law
};

constexpr std::uint16_t WavExtensible = 0xfffe;

// The rate and channels of a format chunk the decoder reads, or an unknown
// format.
SoundFormat wavChunkFormat(const QByteArray &fmt)
{
    if (fmt.size() < 16)
        return {};
    std::uint16_t tag = qFromLittleEndian<quint16>(fmt.constData());
    const std::uint16_t channels = qFromLittleEndian<quint16>(fmt.constData() + 2);
    const std::uint32_t rate = qFromLittleEndian<quint32>(fmt.constData() + 4);
    const std::uint16_t blockAlign = qFromLittleEndian<quint16>(fmt.constData() + 12);
    const std::uint16_t bits = qFromLittleEndian<quint16>(fmt.constData() + 14);
    if (tag == WavExtensible) {
        if (fmt.size() < 40)
            return {};
        tag = qFromLittleEndian<quint16>(fmt.constData() + 24); // first two bytes of the sub-format id
    }
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000)
        return {};
    if (blockAlign != channels * (bits / 8))
        return {};
    for (const WavFormat &format : WavFormats) {
        if (format.tag == tag && format.bits == bits)
            return {SoundKind::Wav, int(rate), channels};
    }
    return {};
}

SoundFormat wavFormat(QIODevice &device)
{
    const QByteArray riff = readAt(device, 0, 12);
    if (riff.isEmpty() || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return {};

    // The format chunk must come, and be sound, before the samples.
    const qint64 fileSize = device.size();
    qint64 offset = 12;
    SoundFormat format;
    for (int chunk = 0; chunk < MaxChunks; ++chunk) {
        const QByteArray chunkHeader = readAt(device, offset, 8);
        if (chunkHeader.isEmpty())
            return {};
        const qint64 size = qFromLittleEndian<quint32>(chunkHeader.constData() + 4);
        const qint64 body = offset + 8;
        if (chunkHeader.startsWith("data"))
            return format; // Note: a data chunk cut short still plays what it holds
        if (body + size > fileSize)
            return {};
        if (chunkHeader.startsWith("fmt ")) {
            if (format.kind != SoundKind::Unknown || size < 16)
                return {};
            format = wavChunkFormat(readAt(device, body, std::min<qint64>(size, 40)));
            if (format.kind == SoundKind::Unknown)
                return {};
        }
        offset = body + size + (size & 1); // chunks are padded to an even length
    }
    return {};
}

} // namespace

SoundFormat soundFormatOf(QIODevice &device)
{
    if (!device.isReadable() || device.isSequential())
        return {};
    if (isMidi(device))
        return {SoundKind::Midi, 0, 0};
    if (const SoundFormat wav = wavFormat(device); wav.kind != SoundKind::Unknown)
        return wav;
    return mp3Format(device);
}

SoundKind soundKindOf(QIODevice &device)
{
    return soundFormatOf(device).kind;
}

} // namespace media

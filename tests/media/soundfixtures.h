// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small sound files built in memory, sound and damaged, for the tests.

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <cmath>
#include <cstdint>

namespace fixtures {

// Integers as the file formats store them.
template <typename T, bool BigEndian>
QByteArray bytesOf(T value)
{
    QByteArray bytes(sizeof(T), '\0');
    if constexpr (BigEndian)
        qToBigEndian<T>(value, bytes.data());
    else
        qToLittleEndian<T>(value, bytes.data());
    return bytes;
}
inline QByteArray le16(int v) { return bytesOf<std::uint16_t, false>(std::uint16_t(v)); }
inline QByteArray le32(std::uint32_t v) { return bytesOf<std::uint32_t, false>(v); }
inline QByteArray be16(int v) { return bytesOf<std::uint16_t, true>(std::uint16_t(v)); }
inline QByteArray be32(std::uint32_t v) { return bytesOf<std::uint32_t, true>(v); }

struct Wav {
    int tag = 1; // PCM
    int channels = 1;
    std::uint32_t rate = 44100;
    int bits = 16;
    int blockAlign = -1;     // -1: channels * bits / 8
    int fmtSize = 16;        // 40 for the extensible form
    int subFormat = 1;       // for the extensible form
    bool formatChunk = true;
    bool dataFirst = false;  // samples before the format chunk
    double seconds = 0.05;
    double hertz = 440;      // 0: silence
    double amplitude = 0.3;  // of full scale
};

// A WAV file of a sine tone in 16-bit samples (other formats carry zeros:
// only their headers matter).
inline QByteArray wavBytes(const Wav &w)
{
    const int align = w.blockAlign >= 0 ? w.blockAlign : w.channels * (w.bits / 8);
    QByteArray fmt = le16(w.tag) + le16(w.channels) + le32(w.rate) + le32(w.rate * std::uint32_t(align))
        + le16(align) + le16(w.bits);
    if (w.fmtSize >= 40)
        fmt += le16(22) + le16(w.bits) + le32(0) + le16(w.subFormat)
            + QByteArray("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
    fmt = fmt.left(w.fmtSize);

    const int frames = int(w.seconds * w.rate);
    QByteArray samples;
    samples.reserve(frames * std::max(align, 1));
    for (int i = 0; i < frames; ++i) {
        if (w.bits == 16 && w.tag == 1) {
            const double s = w.hertz > 0 ? w.amplitude * std::sin(2 * M_PI * w.hertz * i / w.rate) : 0.0;
            for (int c = 0; c < w.channels; ++c)
                samples += le16(int(std::lround(s * 32767)));
        } else {
            samples += QByteArray(std::max(align, 1), '\0');
        }
    }
    const QByteArray fmtChunk = w.formatChunk ? "fmt " + le32(std::uint32_t(fmt.size())) + fmt : QByteArray();
    const QByteArray dataChunk = "data" + le32(std::uint32_t(samples.size())) + samples;
    const QByteArray body = w.dataFirst ? dataChunk + fmtChunk : fmtChunk + dataChunk;
    return "RIFF" + le32(std::uint32_t(4 + body.size())) + "WAVE" + body;
}

inline QByteArray toneWav(double seconds)
{
    Wav w;
    w.seconds = seconds;
    return wavBytes(w);
}

// One note, then the end of the track.
inline QByteArray noteTrack()
{
    return QByteArray("\x00\xc0\x49" "\x00\x90\x45\x64" "\x83\x60\x80\x45\x00" "\x00\xff\x2f\x00", 16);
}

// A chunk with a length that may lie (-1: the true length).
inline QByteArray chunk(const char *type, const QByteArray &body, qint64 statedLength = -1)
{
    return QByteArray(type, 4) + be32(std::uint32_t(statedLength >= 0 ? statedLength : body.size())) + body;
}

inline QByteArray midiHeader(int format, int tracks, int division = 480, int headerLength = 6)
{
    return "MThd" + be32(std::uint32_t(headerLength)) + be16(format) + be16(tracks) + be16(division)
        + QByteArray(headerLength > 6 ? headerLength - 6 : 0, '\0');
}

inline QByteArray midiBytes(int format, int tracks)
{
    QByteArray out = midiHeader(format, tracks);
    for (int i = 0; i < tracks; ++i)
        out += chunk("MTrk", noteTrack());
    return out;
}

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz: one frame of silence.
inline QByteArray mp3Frame()
{
    return QByteArray("\xff\xfb\x90\x64", 4) + QByteArray(413, '\0');
}

// An ID3v2.3 tag of `size` bytes of zeros.
inline QByteArray id3Tag(int size)
{
    QByteArray tag("ID3\x03\x00\x00", 6);
    for (int shift = 21; shift >= 0; shift -= 7)
        tag += char((size >> shift) & 0x7f);
    return tag + QByteArray(size, '\0');
}

} // namespace fixtures

// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's background tune, a sea waltz in D minor, as a
// Standard MIDI File (format 1): a conductor track, then melody, bass,
// waltz chords, a string pad and the sound of the sea. The tune is written
// out below as tables of notes, one bar of 3/4 being six eighths.
//
//   zorelan_music_tool <output.mid>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <span>
#include <vector>

namespace {

// MIDI note numbers; C4 is middle C.
enum Pitch : std::uint8_t {
    Rest = 0,
    D2 = 38, E2 = 40, F2 = 41, G2 = 43, A2 = 45, Bb2 = 46, C3 = 48, D3 = 50,
    A3 = 57, Bb3 = 58, C4 = 60, Cs4 = 61, D4 = 62, E4 = 64, F4 = 65, G4 = 67,
    A4 = 69, Bb4 = 70, C5 = 72, Cs5 = 73, D5 = 74, E5 = 76, F5 = 77, G5 = 79,
    A5 = 81, Bb5 = 82,
};

struct Note {
    Pitch pitch;
    std::uint8_t eighths;
};

struct Chord {
    Pitch bass;
    Pitch tones[3]; // close position around middle C
};

constexpr Chord Dm{D2, {D4, F4, A4}};
constexpr Chord Gm{G2, {D4, G4, Bb4}};
constexpr Chord Cmaj{C3, {C4, E4, G4}};
constexpr Chord Fmaj{F2, {C4, F4, A4}};
constexpr Chord Bbmaj{Bb2, {D4, F4, Bb4}};
constexpr Chord A7{A2, {Cs4, E4, G4}};
constexpr Chord Amaj{A2, {Cs4, E4, A4}};
constexpr Chord Em7b5{E2, {D4, G4, Bb4}};

constexpr int EighthsPerBar = 6;

// The opening phrase; it ends open on the dominant.
constexpr Note PhraseA[] = {
    {A4, 2}, {D5, 2}, {F5, 2},
    {G5, 3}, {F5, 1}, {E5, 1}, {D5, 1},
    {E5, 3}, {D5, 1}, {C5, 2},
    {F5, 4}, {C5, 2},
    {D5, 2}, {F5, 2}, {Bb5, 2},
    {A5, 2}, {G5, 2}, {D5, 2},
    {Cs5, 2}, {E5, 2}, {G5, 2},
    {A5, 4}, {Rest, 2},
};
constexpr Chord ChordsA[] = {Dm, Gm, Cmaj, Fmaj, Bbmaj, Gm, A7, A7};

// The answer, closing on the tonic.
constexpr Note PhraseAnswer[] = {
    {A4, 2}, {D5, 2}, {F5, 2},
    {G5, 3}, {F5, 1}, {E5, 1}, {D5, 1},
    {E5, 3}, {D5, 1}, {C5, 2},
    {A5, 4}, {F5, 2},
    {F5, 2}, {D5, 2}, {Bb4, 2},
    {G4, 2}, {Bb4, 2}, {D5, 2},
    {E5, 3}, {D5, 1}, {Cs5, 2},
    {D5, 4}, {Rest, 2},
};
constexpr Chord ChordsAnswer[] = {Dm, Gm, Cmaj, Fmaj, Bbmaj, Gm, A7, Dm};

// The middle phrase, in the relative major, leading back to the opening.
constexpr Note PhraseB[] = {
    {C5, 2}, {F5, 2}, {A5, 2},
    {G5, 4}, {E5, 2},
    {F5, 2}, {E5, 2}, {D5, 2},
    {Cs5, 4}, {E5, 2},
    {D5, 2}, {F5, 2}, {Bb5, 2},
    {A5, 3}, {G5, 1}, {F5, 2},
    {Bb5, 2}, {A5, 2}, {G5, 2},
    {G5, 2}, {E5, 2}, {Cs5, 2},
};
constexpr Chord ChordsB[] = {Fmaj, Cmaj, Dm, Amaj, Bbmaj, Fmaj, Em7b5, A7};

// The sea alone, then the waltz starting under it.
constexpr Note PhraseIntro[] = {{Rest, 24}};
constexpr Chord ChordsIntroSea[] = {Dm, Dm};
constexpr Chord ChordsIntroWaltz[] = {Gm, A7};

constexpr Note PhraseCoda[] = {
    {A4, 2}, {D5, 2}, {F5, 2},
    {G5, 2}, {D5, 2}, {Bb4, 2},
    {A4, 2}, {Cs5, 2}, {E5, 2},
    {D5, 12},
};
constexpr Chord ChordsCoda[] = {Dm, Gm, A7, Dm, Dm};

// General MIDI programs.
constexpr std::uint8_t Flute = 73;
constexpr std::uint8_t Accordion = 21;
constexpr std::uint8_t Piano = 0;
constexpr std::uint8_t AcousticBass = 32;
constexpr std::uint8_t Strings = 48;
constexpr std::uint8_t Seashore = 122;

struct Section {
    std::span<const Note> melody; // may be shorter than the chords
    std::span<const Chord> chords; // one a bar
    std::uint8_t melodyProgram;
    std::uint8_t melodyVelocity;
    bool waltz; // bass and chords
    bool sea;
};

constexpr Section Sections[] = {
    {{}, ChordsIntroSea, Flute, 0, false, true},
    {{}, ChordsIntroWaltz, Flute, 0, true, true},
    {PhraseA, ChordsA, Flute, 84, true, false},
    {PhraseAnswer, ChordsAnswer, Flute, 84, true, false},
    {PhraseB, ChordsB, Accordion, 78, true, false},
    {PhraseAnswer, ChordsAnswer, Accordion, 78, true, false},
    {PhraseB, ChordsB, Flute, 86, true, false},
    {PhraseAnswer, ChordsAnswer, Flute, 82, true, true},
    {PhraseCoda, ChordsCoda, Flute, 76, true, true},
};

constexpr int TicksPerQuarter = 480;
constexpr int TicksPerEighth = TicksPerQuarter / 2;
constexpr int TicksPerBar = TicksPerEighth * EighthsPerBar;

struct Tempo {
    int bar; // from the start of the tune
    int quarterBeatsPerMinute;
};

// A steady waltz, held back over the last bars.
constexpr Tempo Tempi[] = {{0, 100}, {54, 92}, {55, 82}, {56, 70}};

struct Channel {
    std::uint8_t number;
    std::uint8_t program;
    std::uint8_t volume;
    std::uint8_t pan; // 0 left, 64 centre, 127 right
    std::uint8_t reverb;
    const char *name;
};

constexpr Channel MelodyChannel{0, Flute, 100, 64, 60, "Melody"};
constexpr Channel BassChannel{1, AcousticBass, 96, 58, 30, "Bass"};
constexpr Channel ChordChannel{2, Piano, 80, 40, 50, "Waltz chords"};
constexpr Channel PadChannel{3, Strings, 70, 88, 80, "Strings"};
constexpr Channel SeaChannel{4, Seashore, 60, 64, 40, "Sea"};

// One event of a track; at the same tick note ends come before the rest and
// note starts last, so a repeated note is not cut.
struct Event {
    int tick;
    int order;
    std::vector<std::uint8_t> bytes;
};

class Track {
public:
    void meta(int tick, std::uint8_t type, std::vector<std::uint8_t> data)
    {
        std::vector<std::uint8_t> bytes{0xff, type};
        appendVarLength(bytes, std::uint32_t(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        events_.push_back({tick, 1, std::move(bytes)});
    }
    void name(const char *text)
    {
        std::vector<std::uint8_t> data;
        for (const char *p = text; *p; ++p)
            data.push_back(std::uint8_t(*p));
        meta(0, 0x03, std::move(data));
    }
    void setUp(const Channel &channel)
    {
        name(channel.name);
        program(0, channel.number, channel.program);
        control(0, channel.number, 7, channel.volume);
        control(0, channel.number, 10, channel.pan);
        control(0, channel.number, 91, channel.reverb);
    }
    void program(int tick, std::uint8_t channel, std::uint8_t number)
    {
        events_.push_back({tick, 1, {std::uint8_t(0xc0 | channel), number}});
    }
    void control(int tick, std::uint8_t channel, std::uint8_t controller, std::uint8_t value)
    {
        events_.push_back({tick, 1, {std::uint8_t(0xb0 | channel), controller, value}});
    }
    void note(int tick, int length, std::uint8_t channel, Pitch pitch, int velocity)
    {
        if (pitch == Rest || length <= 0)
            return;
        const auto v = std::uint8_t(std::clamp(velocity, 1, 127));
        events_.push_back({tick, 2, {std::uint8_t(0x90 | channel), pitch, v}});
        events_.push_back({tick + length, 0, {std::uint8_t(0x80 | channel), pitch, 0}});
    }

    // The track chunk, closed by its end-of-track event at `endTick`.
    std::vector<std::uint8_t> chunk(int endTick)
    {
        std::stable_sort(events_.begin(), events_.end(), [](const Event &a, const Event &b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        std::vector<std::uint8_t> body;
        int last = 0;
        for (const Event &event : events_) {
            appendVarLength(body, std::uint32_t(event.tick - last));
            body.insert(body.end(), event.bytes.begin(), event.bytes.end());
            last = event.tick;
        }
        appendVarLength(body, std::uint32_t(std::max(0, endTick - last)));
        body.insert(body.end(), {0xff, 0x2f, 0x00});

        std::vector<std::uint8_t> out{'M', 'T', 'r', 'k'};
        appendBigEndian(out, std::uint32_t(body.size()), 4);
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }

    static void appendVarLength(std::vector<std::uint8_t> &out, std::uint32_t value)
    {
        std::uint8_t groups[5];
        int count = 0;
        do {
            groups[count++] = value & 0x7f;
            value >>= 7;
        } while (value != 0);
        while (count > 1)
            out.push_back(groups[--count] | 0x80);
        out.push_back(groups[0]);
    }

    static void appendBigEndian(std::vector<std::uint8_t> &out, std::uint32_t value, int bytes)
    {
        for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
            out.push_back(std::uint8_t(value >> shift));
    }

private:
    std::vector<Event> events_;
};

std::vector<std::uint8_t> bigEndian(std::uint32_t value, int bytes)
{
    std::vector<std::uint8_t> out;
    Track::appendBigEndian(out, value, bytes);
    return out;
}

std::vector<std::uint8_t> buildTune()
{
    Track conductor, melody, bass, chords, pad, sea;
    conductor.name("Velmar sea waltz");
    conductor.meta(0, 0x58, {3, 2, 24, 8}); // 3/4
    conductor.meta(0, 0x59, {0xff, 1});      // one flat, minor: D minor
    for (const Tempo &tempo : Tempi)
        conductor.meta(tempo.bar * TicksPerBar, 0x51, bigEndian(60'000'000 / tempo.quarterBeatsPerMinute, 3));
    melody.setUp(MelodyChannel);
    bass.setUp(BassChannel);
    chords.setUp(ChordChannel);
    pad.setUp(PadChannel);
    sea.setUp(SeaChannel);

    int barStart = 0;
    std::uint8_t melodyProgram = MelodyChannel.program;
    for (const Section &section : Sections) {
        if (section.melodyProgram != melodyProgram) {
            melodyProgram = section.melodyProgram;
            melody.program(barStart, MelodyChannel.number, melodyProgram);
        }
        int tick = barStart;
        for (const Note &note : section.melody) {
            const int length = note.eighths * TicksPerEighth;
            const bool downbeat = (tick - barStart) % TicksPerBar == 0;
            // Slightly detached, the first beat of a bar leaning a little.
            melody.note(tick, length - TicksPerEighth / 8, MelodyChannel.number, note.pitch,
                        section.melodyVelocity + (downbeat ? 8 : 0));
            tick += length;
        }

        const int bars = int(section.chords.size());
        for (int bar = 0; bar < bars; ++bar) {
            const Chord &chord = section.chords[bar];
            const int start = barStart + bar * TicksPerBar;
            const bool lastBar = &section == &Sections[std::size(Sections) - 1] && bar == bars - 1;
            // The pad holds the harmony; the last chord rings on.
            for (Pitch tone : chord.tones)
                pad.note(start, lastBar ? 2 * TicksPerBar : TicksPerBar - 20, PadChannel.number, tone, 46);
            if (section.waltz) {
                if (lastBar) {
                    bass.note(start, 2 * TicksPerBar, BassChannel.number, chord.bass, 70);
                    continue;
                }
                // Oom-pah-pah: the bass on one, the chord on two and three.
                bass.note(start, 2 * TicksPerEighth - 30, BassChannel.number, chord.bass, 86);
                for (int beat = 1; beat < 3; ++beat)
                    for (Pitch tone : chord.tones)
                        chords.note(start + beat * TicksPerQuarter, TicksPerQuarter - 90, ChordChannel.number,
                                    tone, beat == 1 ? 54 : 48);
            }
        }
        if (section.sea) {
            // A wave breaks every two bars.
            for (int bar = 0; bar < bars; bar += 2)
                sea.note(barStart + bar * TicksPerBar, 2 * TicksPerBar - 60, SeaChannel.number, Pitch(60), 70);
        }
        barStart += bars * TicksPerBar;
    }

    // The last chord rings into the bar after the tune; one more bar lets the
    // reverb die away.
    const int end = barStart + 2 * TicksPerBar;
    std::vector<std::uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6};
    Track::appendBigEndian(file, 1, 2); // format 1
    Track::appendBigEndian(file, 6, 2); // tracks
    Track::appendBigEndian(file, TicksPerQuarter, 2);
    for (Track *track : {&conductor, &melody, &bass, &chords, &pad, &sea}) {
        const std::vector<std::uint8_t> chunk = track->chunk(end);
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.mid>\n", argv[0]);
        return 2;
    }
    const std::vector<std::uint8_t> tune = buildTune();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(tune.data()), std::streamsize(tune.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}

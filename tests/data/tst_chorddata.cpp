// The shipped chord data agrees with the code that reads it: the database, the 34 diagram
// fonts, the fingering glyph table, the normaliser, the font stepping of the key change, and
// the tuner's MIDI notes and the interface sounds.
#include "diagramfonts.h"
#include "diagramglyphs.h"
#include "fontstep.h"
#include "normaliser.h"
#include "recordset.h"

#include <QDataStream>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <QSet>
#include <QtTest>

#include <optional>
#include <tuple>

using kv::data::DiagramGlyphTable;
using kv::data::NoFingeringMark;

namespace {

const QStringList Roots{"A", "A#", "Bb", "B", "C", "C#", "Db", "D", "D#", "Eb",
                        "E", "F", "F#", "Gb", "G", "G#", "Ab"};
const QHash<QString, int> Pitch{{"C", 0}, {"C#", 1}, {"Db", 1}, {"D", 2}, {"D#", 3}, {"Eb", 3},
                                {"E", 4}, {"F", 5}, {"F#", 6}, {"Gb", 6}, {"G", 7}, {"G#", 8},
                                {"Ab", 8}, {"A", 9}, {"A#", 10}, {"Bb", 10}, {"B", 11}};
const QStringList Glyphs{"Refum", "Refdois", "Reftres", "Refquatro", "Refcinco"};

QString dataDir()
{
    return qEnvironmentVariable("KV_DATA_DIR");
}

struct Chord {
    QString fname, course, mname;
    QStringList glyphs;
    QString name, root, suffix; // from the catalogue
    QString shares;             // from the catalogue: the chord type whose glyphs it shows
    QStringList frets;          // from the catalogue: what each glyph draws, "-" for nothing
    QStringList barres;         // from the catalogue: the barres each glyph draws, "-" for none
};

// A barre of a drawn fingering: its fret and the first and last string it lies across
// (0 the low E).
struct Barre {
    int fret, first, last;
};

QList<int> parseFrets(const QString &text)
{
    QList<int> frets;
    for (const QString &n : text.split(QLatin1Char(',')))
        frets << n.toInt();
    return frets;
}

QList<Barre> parseBarres(const QString &text)
{
    QList<Barre> out;
    if (text == QLatin1String("-"))
        return out;
    for (const QString &b : text.split(QLatin1Char('+'))) {
        const QStringList f = b.split(QLatin1Char(':'));
        const QStringList s = f.value(1).split(QLatin1Char('-'));
        out << Barre{f.value(0).toInt(), s.value(0).toInt(), s.value(1).toInt()};
    }
    return out;
}

// Why a hand cannot play the frets with these barres and four fingers; empty when it can.
// A barre lies flat across strings all held at its fret or higher, from one held at its fret
// to another. One at the lowest fret of the fingering is the first finger's; one higher up is
// another finger's, over three strings at most, and every lower note that no barre holds lies
// on its bass side. A single finger at a barre's fret is not cut off from the barre by an
// open or muted string, and four single fingers never share a fret.
QString playingFault(const QList<int> &frets, const QList<Barre> &barres)
{
    QSet<int> covered; // string * 100 + fret
    int lowest = 99;
    for (int f : frets)
        if (f > 0)
            lowest = std::min(lowest, f);
    for (const Barre &b : barres) {
        if (b.first < 0 || b.last > 5 || b.first >= b.last)
            return QStringLiteral("a barre over no strings");
        if (frets.at(b.first) != b.fret || frets.at(b.last) != b.fret)
            return QStringLiteral("a barre that ends on no string held at its fret");
        for (int s = b.first; s <= b.last; ++s) {
            if (frets.at(s) < b.fret)
                return QStringLiteral("a barre across an open, muted or lower string");
            if (frets.at(s) == b.fret)
                covered.insert(s * 100 + b.fret);
        }
    }
    for (const Barre &b : barres) {
        if (b.fret != lowest && b.last - b.first > 2)
            return QStringLiteral("a long barre above the first finger");
        for (int s = 0; s < 6; ++s) {
            const int f = frets.at(s);
            if (f <= 0 || covered.contains(s * 100 + f))
                continue;
            if (b.fret != lowest && f < b.fret && s > b.first)
                return QStringLiteral("a barre above a note on its treble side");
            if (f == b.fret)
                for (int t = std::min(s, b.last) + 1; t < std::max(s, b.first); ++t)
                    if (frets.at(t) <= 0)
                        return QStringLiteral("a finger cut off from the barre at its fret");
        }
    }
    int fingers = int(barres.size());
    QHash<int, int> atFret;
    for (int s = 0; s < 6; ++s)
        if (frets.at(s) > 0 && !covered.contains(s * 100 + frets.at(s)))
            ++fingers, ++atFret[frets.at(s)];
    if (fingers > 4)
        return QStringLiteral("%1 fingers").arg(fingers);
    for (int n : atFret)
        if (n >= 4)
            return QStringLiteral("four single fingers at one fret");
    return QString();
}

const QList<int> OpenStrings{40, 45, 50, 55, 59, 64}; // E2 A2 D3 G3 B3 E4

// The tones of a chord type, by its spelling after the root in a key: the intervals above the
// root (in semitones) that a voicing must sound, and those it may sound besides.
struct Tones {
    QSet<int> must, may;
};
const QHash<QString, Tones> ChordTones{
    {"", {{0, 4}, {7}}},
    {"M", {{0, 3}, {7}}},
    {"7", {{0, 4, 10}, {7}}},
    {"M7", {{0, 3, 10}, {7}}},
    {"7+", {{0, 4, 11}, {7}}},
    {"6", {{0, 4, 9}, {7}}},
    {"M6", {{0, 3, 9}, {7}}},
    {"6/9", {{0, 2, 4, 9}, {7}}},
    {"(ADD9)", {{0, 2, 4}, {7}}},
    {"M(ADD9)", {{0, 2, 3}, {7}}},
    {"7/9", {{0, 2, 4, 10}, {7}}},
    {"M7/9", {{0, 2, 3, 10}, {7}}},
    {"4", {{0, 5}, {7}}},
    {"4/7", {{0, 5, 10}, {7}}},
    {"5#", {{0, 4, 8}, {}}},
    {"5B/7", {{0, 4, 6, 10}, {}}},
    {"M5B/7", {{0, 3, 6, 10}, {}}},
    {"\u00B0", {{0, 3, 6, 9}, {}}},
    {"7/9B", {{0, 1, 4, 10}, {7}}},
    {"7/9#", {{0, 3, 4, 10}, {7}}},
    {"6/7", {{0, 4, 9, 10}, {2, 7}}},
    {"7+/9", {{0, 2, 4, 11}, {7}}},
    {"M6/9", {{0, 2, 3, 9}, {7}}},
    {"M4/7", {{0, 3, 5, 10}, {2, 7}}},
    {"M7+", {{0, 3, 11}, {7}}},
    {"5#/7", {{0, 4, 8, 10}, {}}},
    {"SUS2", {{0, 2}, {7}}},
    {"11", {{0, 5, 10}, {2, 4, 7}}},
    // Other spellings of the chords above, as the normaliser writes them.
    {"SUS4", {{0, 5}, {7}}},
    {"7SUS4", {{0, 5, 10}, {7}}},
    {"AUG", {{0, 4, 8}, {}}},
    {"+", {{0, 4, 8}, {}}},
    {"DIM7", {{0, 3, 6, 9}, {}}},
    {"\u00B07", {{0, 3, 6, 9}, {}}},
    {"\u00BA7", {{0, 3, 6, 9}, {}}},
    {"7#5", {{0, 4, 8, 10}, {}}},
    {"7B5", {{0, 4, 6, 10}, {}}},
    {"7B9", {{0, 1, 4, 10}, {7}}},
    {"7#(ADD9)", {{0, 3, 4, 10}, {7}}},
    {"MAJ9", {{0, 2, 4, 11}, {7}}},
    {"M11", {{0, 3, 5, 10}, {2, 7}}},
    {"13", {{0, 4, 9, 10}, {2, 7}}},
    {"69", {{0, 2, 4, 9}, {7}}},
    {"M69", {{0, 2, 3, 9}, {7}}},
    {"M7B5", {{0, 3, 6, 10}, {}}},
};

// Root pitch, type and bass pitch (-1 without one) of a database key such as "BB7+", "F#M5B/7"
// or "CM/BB"; false when the key is not read so.
bool parseKey(const QString &fname, int *root, QString *type, int *bass)
{
    static const QHash<QChar, int> natural{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                           {'G', 7}, {'A', 9}, {'B', 11}};
    auto note = [&](const QString &s, int *pitch) {
        if (s.isEmpty() || !natural.contains(s.at(0)))
            return 0;
        int p = natural.value(s.at(0)), len = 1;
        if (s.size() > 1 && s.at(1) == QLatin1Char('#'))
            ++p, ++len;
        else if (s.size() > 1 && s.at(1) == QLatin1Char('B'))
            p += 11, ++len;
        *pitch = p % 12;
        return len;
    };
    const int len = note(fname, root);
    if (!len)
        return false;
    *type = fname.mid(len);
    *bass = -1;
    const int slash = type->lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        const QString after = type->mid(slash + 1);
        int b = -1;
        if (note(after, &b) == after.size()) {
            *bass = b;
            type->truncate(slash);
        }
    }
    return true;
}

// Why the frets (low E to high E, -1 muted) are no voicing of the chord; empty when they are.
QString voicingFault(const QString &fname, const QList<int> &frets)
{
    int root = 0, bass = -1;
    QString type;
    if (!parseKey(fname, &root, &type, &bass) || !ChordTones.contains(type))
        return QStringLiteral("unknown chord type");
    static const QStringList overBass{"", "M", "7", "M7"};
    if (bass >= 0 && !overBass.contains(type))
        return QStringLiteral("a bass under a chord that is no triad or seventh chord");
    Tones t = ChordTones.value(type);
    if (bass >= 0)
        t.must.insert((bass - root + 12) % 12);
    // A major chord over its major seventh is played with the open ninth ringing (C/B x20010).
    if (bass >= 0 && type.isEmpty() && (bass - root + 12) % 12 == 11)
        t.may.insert(2);
    QSet<int> sounding;
    int lowest = 1000, strings = 0;
    for (int s = 0; s < 6; ++s) {
        if (frets.at(s) < 0)
            continue;
        const int n = OpenStrings.at(s) + frets.at(s);
        ++strings;
        lowest = std::min(lowest, n);
        sounding.insert((n - root) % 12);
    }
    if (strings < 3)
        return QStringLiteral("fewer than three strings sound");
    for (int i : t.must)
        if (!sounding.contains(i))
            return QStringLiteral("interval %1 missing").arg(i);
    for (int i : sounding)
        if (!t.must.contains(i) && !t.may.contains(i))
            return QStringLiteral("interval %1 is no tone of the chord").arg(i);
    if (bass >= 0 && lowest % 12 != bass)
        return QStringLiteral("the bass is not the lowest note");
    return QString();
}

// The root of the note a half step away, spelled as the key change spells it: a natural note
// when there is one, else with the chosen sign.
QString steppedRoot(const QString &root, bool up, bool sharps)
{
    static const QStringList sharpNames{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    static const QStringList flatNames{"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    const int p = (Pitch.value(root) + (up ? 1 : 11)) % 12;
    return sharps ? sharpNames.at(p) : flatNames.at(p);
}

// The key change's step of a diagram font: the same place in the pair of the new root.
int steppedFont(int font, bool up, bool sharps)
{
    const int k = (font - 1) / 2;
    const int k2 = Roots.indexOf(steppedRoot(Roots.at(k), up, sharps));
    return 2 * k2 + 1 + (font - 1) % 2;
}

// One Ctrl+D on a glyph of a diagram font: the next fingering as the fingering change finds it
// (first occurrence in item order, the next row of its column, back to the first row after the
// last fingering; the even-font map first). `pos` is the table's remembered position.
std::optional<QString> nextFingering(const QString &glyph, bool evenFont, int &pos)
{
    const DiagramGlyphTable &t = DiagramGlyphTable::instance();
    if (evenFont) {
        if (t.evenFontFixed().contains(glyph))
            return std::nullopt;
        if (glyph.size() == 1 && t.evenFontGlyphMap().contains(glyph.at(0)))
            return QString(t.evenFontGlyphMap().value(glyph.at(0)));
    }
    if (pos > 470) {
        pos -= 470;
        return t.item(pos).left(1);
    }
    int p = 0;
    while (p < 564 && t.item(p) != glyph)
        ++p;
    if (p >= 564)
        return std::nullopt;
    if (p + 94 < 564)
        p += 94;
    if (t.item(p) == NoFingeringMark) {
        do
            p -= 94;
        while (p > 94);
    }
    if (t.item(p) == NoFingeringMark)
        return std::nullopt;
    pos = p;
    return t.item(p).left(1);
}

// The glyphs the dictionary shows for a record: its five, and "J" beside them when the first
// is "g".
QStringList shownGlyphs(const Chord &c)
{
    QStringList g = c.glyphs;
    if (g.first() == QLatin1String("g"))
        g << QStringLiteral("J");
    return g;
}

// Where a fingering stands in its chord's order, compared in this order: the root (a slash
// chord's bass) in the bass before the fifth; open shapes (open strings ringing, all held
// notes within the first four frets) before the others; then from the lowest fret the hand
// holds up the neck. `rank` is -1 for a bass the chord must not have.
struct Place {
    int rank = -1, shape = 0, position = 0;
    bool operator<=(const Place &o) const
    {
        return std::tie(rank, shape, position) <= std::tie(o.rank, o.shape, o.position);
    }
};

Place placeOf(const QString &fname, const QList<int> &frets)
{
    int root = 0, bass = -1;
    QString type;
    Place p;
    if (!parseKey(fname, &root, &type, &bass))
        return p;
    int lowest = 1000, lowestFret = 99, highest = 0;
    bool open = false;
    for (int s = 0; s < 6; ++s) {
        if (frets.at(s) < 0)
            continue;
        lowest = std::min(lowest, OpenStrings.at(s) + frets.at(s));
        open = open || frets.at(s) == 0;
        highest = std::max(highest, frets.at(s));
        if (frets.at(s) > 0)
            lowestFret = std::min(lowestFret, frets.at(s));
    }
    const int low = lowest % 12;
    if (bass >= 0)
        p.rank = low == bass ? 0 : -1;
    else if (low == root)
        p.rank = 0;
    else if (low == (root + 7) % 12
             && (ChordTones.value(type).must.contains(7) || ChordTones.value(type).may.contains(7)))
        p.rank = 1;
    p.shape = open && highest <= 4 ? 0 : 1;
    p.position = p.shape == 0 ? 0 : lowestFret;
    return p;
}

QList<Chord> readAll(QString *error)
{
    QList<Chord> out;
    kv::platform::Recordset rs;
    if (!rs.open(dataDir() + QLatin1Char('/') + kv::platform::ChordDatabaseFile)) {
        *error = rs.errorString();
        return out;
    }
    rs.setRecordSource(QStringLiteral(
        "Select Fname, Course, Mname, Refum, Refdois, Reftres, Refquatro, refcinco from Borrower"));
    if (!rs.refresh()) {
        *error = rs.errorString();
        return out;
    }
    for (bool more = rs.moveFirst(); more; more = rs.moveNext()) {
        Chord c;
        c.fname = rs.fieldText(QStringLiteral("Fname")).value_or(QString());
        c.course = rs.fieldText(QStringLiteral("Course")).value_or(QString());
        c.mname = rs.fieldText(QStringLiteral("Mname")).value_or(QString());
        for (const QString &g : Glyphs)
            c.glyphs << rs.fieldText(g).value_or(QString());
        out << c;
    }
    QFile cat(QStringLiteral(KV_CHORD_CATALOGUE));
    if (!cat.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("no chord catalogue");
        return {};
    }
    const QStringList lines = QString::fromUtf8(cat.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() - 1 != out.size()) {
        *error = QStringLiteral("catalogue and database differ in length");
        return {};
    }
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(QLatin1Char('\t'));
        out[i - 1].name = f.value(0);
        out[i - 1].root = f.value(8);
        out[i - 1].suffix = f.value(9);
        out[i - 1].frets = f.value(10).split(QLatin1Char(';'));
        out[i - 1].barres = f.value(11).split(QLatin1Char(';'));
        out[i - 1].shares = f.value(12);
    }
    return out;
}

// The note numbers of the note-on events of a standard MIDI file; false when it is not one.
bool midiNotes(const QString &path, QList<int> *notes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray d = f.readAll();
    auto be = [&](int at, int n) {
        quint32 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | quint8(d.at(at + i));
        return v;
    };
    if (d.size() < 14 || !d.startsWith("MThd") || be(4, 4) != 6)
        return false;
    const int tracks = int(be(10, 2));
    if (be(8, 2) > 1 || tracks < 1 || be(12, 2) == 0)
        return false;
    int at = 14;
    for (int t = 0; t < tracks; ++t) {
        if (at + 8 > d.size() || d.mid(at, 4) != "MTrk")
            return false;
        const int end = at + 8 + int(be(at + 4, 4));
        if (end > d.size())
            return false;
        at += 8;
        quint8 status = 0;
        bool ended = false;
        while (at < end && !ended) {
            while (quint8(d.at(at)) & 0x80) // delta time
                ++at;
            ++at;
            if (quint8(d.at(at)) & 0x80)
                status = quint8(d.at(at++));
            if (status == 0xFF) {
                const quint8 type = quint8(d.at(at++));
                int len = 0;
                while (quint8(d.at(at)) & 0x80)
                    len = (len << 7) | (quint8(d.at(at++)) & 0x7F);
                len = (len << 7) | quint8(d.at(at++));
                ended = type == 0x2F;
                at += len;
            } else {
                const int kind = status & 0xF0;
                const int size = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
                if (kind == 0x90 && quint8(d.at(at + 1)) > 0)
                    notes->append(quint8(d.at(at)));
                at += size;
            }
        }
        if (!ended || at != end)
            return false;
    }
    return true;
}

} // namespace

class TstChordData : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void records();
    void keysAreHouseSpellings();
    void fontOfTheRoot();
    void glyphsFollowTheTable();
    void sameGlyphsForEveryRoot();
    void coverage_data();
    void coverage();
    void otherSpellings();
    void spellingsFoundInEveryRoot_data();
    void spellingsFoundInEveryRoot();
    void fontsLoad();
    void glyphsInTheirFonts();
    void voicings_data();
    void voicings();
    void voicingsOfEveryRecord();
    void playingFault_data();
    void playingFault();
    void playableWithFourFingers();
    void fingeringOrder();
    void firstFingerings_data();
    void firstFingerings();
    void enharmonicRootsShareVoicings();
    void diagramsDrawTheirVoicings();
    void fontStepping_data();
    void fontStepping();
    void fontSteppingOfEveryRecord();
    void midiNotes_data();
    void midiNotes();
    void song();
    void sounds_data();
    void sounds();

private:
    QList<Chord> m_chords;
};

void TstChordData::initTestCase()
{
    QVERIFY2(!dataDir().isEmpty(), "KV_DATA_DIR is not set");
    QString error;
    m_chords = readAll(&error);
    QVERIFY2(!m_chords.isEmpty(), qPrintable(error));
}

void TstChordData::records()
{
    QSet<QString> keys;
    for (const Chord &c : m_chords) {
        QVERIFY2(!keys.contains(c.fname), qPrintable(c.fname));
        keys.insert(c.fname);
        QVERIFY(!c.fname.isEmpty() && !c.course.isEmpty() && !c.mname.isEmpty());
        QCOMPARE(c.fname, c.fname.toUpper());
        for (const QString &g : c.glyphs)
            QVERIFY2(g.size() == 1, qPrintable(c.fname + QStringLiteral(": \"") + g + QLatin1Char('"')));
        // Every chord has its first diagram, and every glyph of its column (the second
        // fingering included, which the dictionary always shows) draws a fingering.
        QVERIFY2(c.glyphs.first() != NoFingeringMark, qPrintable(c.fname));
        QVERIFY2(c.glyphs.at(1) != NoFingeringMark, qPrintable(c.fname));
        const QStringList shown = shownGlyphs(c);
        for (int i = 0; i < shown.size(); ++i)
            QVERIFY2((c.frets.value(i) == QLatin1String("-")) == (shown.at(i) == NoFingeringMark),
                     qPrintable(c.fname + QLatin1Char(' ') + shown.at(i)));
        QVERIFY2(c.course.startsWith(c.root + QLatin1Char(' ')), qPrintable(c.course));
    }
    // A sensible first record, and one with the sixth fingering that the dictionary offers
    // beside a first glyph "g".
    QCOMPARE(m_chords.first().fname, QStringLiteral("A"));
    QCOMPARE(m_chords.first().course, QStringLiteral("A major"));
    QCOMPARE(m_chords.first().glyphs.first(), QStringLiteral("g"));
}

void TstChordData::keysAreHouseSpellings()
{
    for (const Chord &c : m_chords) {
        // What the dictionary's Find Chord searches for when the chord is typed as the
        // notation shows it, and what Create Chord Notation looks up.
        const QString once = kv::chords::normaliseOnce(c.name).trimmed();
        QCOMPARE(once.toUpper(), c.fname);
        QCOMPARE(kv::chords::normaliseNotation(c.name).trimmed().toUpper(), c.fname);
        QVERIFY2(c.name.startsWith(c.root), qPrintable(c.name));
    }
}

void TstChordData::fontOfTheRoot()
{
    for (const Chord &c : m_chords) {
        const int k = Roots.indexOf(c.root);
        QVERIFY(k >= 0);
        QVERIFY2(c.mname == QStringLiteral("%1").arg(2 * k + 1, 2, 10, QLatin1Char('0'))
                     || c.mname == QStringLiteral("%1").arg(2 * k + 2, 2, 10, QLatin1Char('0')),
                 qPrintable(c.fname + QLatin1Char(' ') + c.mname));
    }
}

void TstChordData::glyphsFollowTheTable()
{
    // The five glyphs are the rows of a column of the font's half of the table, and Ctrl+D
    // from the first one walks exactly these fingerings, in this order, back to the first.
    const DiagramGlyphTable &t = DiagramGlyphTable::instance();
    for (const Chord &c : m_chords) {
        const bool even = c.mname.toInt() % 2 == 0;
        int column = -1;
        for (int col = 0; col < DiagramGlyphTable::Columns; ++col)
            if ((even ? DiagramGlyphTable::isEvenFontColumn(col) : DiagramGlyphTable::isOddFontColumn(col))
                && t.recordGlyphs(col) == c.glyphs)
                column = col;
        QVERIFY2(column >= 0, qPrintable(c.fname + QStringLiteral(": no column holds ") + c.glyphs.join(QString())));
        QStringList expected;
        for (int r = 0; r < DiagramGlyphTable::Rows; ++r)
            if (t.item(r, column) != NoFingeringMark)
                expected << DiagramGlyphTable::glyphOf(t.item(r, column));
        QStringList walked{c.glyphs.first()};
        int pos = -1;
        for (int step = 0; step < 8; ++step) {
            const auto next = nextFingering(walked.last(), even, pos);
            if (!next || *next == walked.first())
                break;
            walked << *next;
        }
        QCOMPARE(walked, expected);
    }
}

void TstChordData::sameGlyphsForEveryRoot()
{
    QHash<QString, QPair<QStringList, int>> byType;
    QHash<QString, QSet<QString>> roots;
    for (const Chord &c : m_chords) {
        const QPair<QStringList, int> shape{c.glyphs, c.mname.toInt() % 2};
        if (byType.contains(c.suffix))
            QVERIFY2(byType.value(c.suffix) == shape, qPrintable(c.fname));
        else
            byType.insert(c.suffix, shape);
        roots[c.suffix].insert(c.root);
    }
    for (auto it = roots.cbegin(); it != roots.cend(); ++it)
        QVERIFY2(it.value().size() == Roots.size(), qPrintable(it.key()));
    // Two chord types of one font never share a first glyph, unless one is another spelling
    // of the other's chord.
    QHash<QPair<int, QString>, QString> first;
    for (const Chord &c : m_chords) {
        const QPair<int, QString> key{c.mname.toInt() % 2, c.glyphs.first()};
        QVERIFY2(first.value(key, c.shares) == c.shares, qPrintable(c.fname));
        first.insert(key, c.shares);
    }
}

void TstChordData::coverage_data()
{
    QTest::addColumn<QString>("typed");  // as a musician might type it
    QTest::addColumn<QString>("fname");
    QTest::newRow("major") << "A" << "A";
    QTest::newRow("minor dash") << "C-" << "CM";
    QTest::newRow("seventh") << "G7" << "G7";
    QTest::newRow("minor seventh") << "F#m7" << "F#M7";
    QTest::newRow("major seventh as 7M") << "Bb7M" << "BB7+";
    QTest::newRow("maj7") << "Ebmaj7" << "EB7+";
    QTest::newRow("sixth") << "D6" << "D6";
    QTest::newRow("minor sixth") << "Em6" << "EM6";
    QTest::newRow("six nine") << "C9/6" << "C6/9";
    QTest::newRow("added ninth") << "Gadd9" << "G(ADD9)";
    QTest::newRow("bare nine is an added ninth") << "C9" << "C(ADD9)";
    QTest::newRow("minor added ninth") << "Am(add9)" << "AM(ADD9)";
    QTest::newRow("dominant ninth") << "E7/9" << "E7/9";
    QTest::newRow("7(9)") << "A7(9)" << "A7/9";
    QTest::newRow("minor ninth") << "D-7/9" << "DM7/9";
    QTest::newRow("flat ninth") << "B7(b9)" << "B7/9B";
    QTest::newRow("sharp ninth") << "E7/9+" << "E7/9#";
    QTest::newRow("suspended") << "A4" << "A4";
    QTest::newRow("seventh suspended") << "D7/4" << "D4/7";
    QTest::newRow("augmented") << "C5+" << "C5#";
    QTest::newRow("seventh flat fifth") << "F7(b5)" << "F5B/7";
    QTest::newRow("half-diminished as slash") << "Am/F#" << "F#M5B/7";
    QTest::newRow("diminished") << "Bdim" << "B°";
    QTest::newRow("diminished, ordinal sign") << "Gº" << "G°";
    QTest::newRow("thirteenth as 7/6") << "G7/6" << "G6/7";
    QTest::newRow("minor major seventh") << "Cm7M" << "CM7+";
    QTest::newRow("flat root") << "Dbm" << "DBM";
    QTest::newRow("sharp root") << "G#7" << "G#7";
    QTest::newRow("third in the bass") << "C/3" << "C/E";
    QTest::newRow("fifth in the bass") << "G/D" << "G/D";
    QTest::newRow("seventh in the bass") << "D/C" << "D/C";
    QTest::newRow("major seventh in the bass") << "C/B" << "C/B";
    QTest::newRow("minor over its seventh") << "Am/G" << "AM/G";
    QTest::newRow("minor over its third") << "Am/C" << "AM/C";
    QTest::newRow("minor over its third, flat root") << "Ebm/Gb" << "EBM/GB";
    QTest::newRow("flat bass to sharp after D") << "D/Gb" << "D/F#";
    QTest::newRow("sharp bass to flat after C") << "C/A#" << "C/BB";
    QTest::newRow("third of A#") << "A#/3" << "A#/D";
}

void TstChordData::coverage()
{
    QFETCH(QString, typed);
    QFETCH(QString, fname);
    QCOMPARE(kv::chords::normaliseOnce(typed).trimmed().toUpper(), fname);
    bool found = false;
    for (const Chord &c : m_chords)
        found = found || c.fname == fname;
    QVERIFY2(found, qPrintable(fname));
}

void TstChordData::otherSpellings()
{
    // A record that spells another record's chord differently shows exactly its diagrams.
    QHash<QPair<QString, QString>, const Chord *> primary;
    for (const Chord &c : m_chords)
        if (c.suffix == c.shares)
            primary.insert({c.root, c.suffix}, &c);
    int others = 0;
    for (const Chord &c : m_chords) {
        if (c.suffix == c.shares)
            continue;
        ++others;
        const Chord *p = primary.value({c.root, c.shares});
        QVERIFY2(p, qPrintable(c.fname));
        QCOMPARE(c.glyphs, p->glyphs);
        QCOMPARE(c.mname, p->mname);
        QCOMPARE(c.frets, p->frets);
        QCOMPARE(c.course, p->course);
    }
    QVERIFY(others > 0);
}

namespace {

// A bass note `interval` semitones above the root, spelled as musicians write it: by its
// scale degree (the second, third, ... letter above the root's), unless that needs a double
// sign or Cb, Fb, E# or B#; then with the root's kind of sign.
QString bassName(const QString &root, int interval, int degree)
{
    static const QString letters = QStringLiteral("CDEFGAB");
    static const QStringList sharpNames{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    static const QStringList flatNames{"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    const int pc = (Pitch.value(root) + interval) % 12;
    const QString letter = letters.at((letters.indexOf(root.at(0)) + degree) % 7);
    const int diff = (pc - Pitch.value(letter) + 12) % 12;
    QString name = diff == 0 ? letter : diff == 1 ? letter + QLatin1Char('#') : diff == 11 ? letter + QLatin1Char('b') : QString();
    if (name.isEmpty() || QStringList{"Cb", "Fb", "E#", "B#"}.contains(name))
        name = (root.endsWith(QLatin1Char('b')) ? flatNames : sharpNames).at(pc);
    return name;
}

} // namespace

void TstChordData::spellingsFoundInEveryRoot_data()
{
    // What follows the root as songs write it (for a slash chord, what stands before the
    // slash), the bass interval and degree for a slash chord (-1 without one), and the chord it
    // means: its tones above the root.
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("degree");
    QTest::addColumn<QList<int>>("tones");
    auto row = [](const char *written, QList<int> tones, int interval = -1, int degree = -1,
                  const char *name = nullptr) {
        QTest::newRow(name ? name : written) << QString::fromUtf8(written) << interval << degree << tones;
    };
    row("sus4", {0, 5});
    row("7sus4", {0, 5, 10});
    row("sus2", {0, 2});
    row("dim", {0, 3, 6});
    row("dim7", {0, 3, 6, 9});
    row("aug", {0, 4, 8});
    row("+", {0, 4, 8});
    row("7#5", {0, 4, 8, 10});
    row("7b5", {0, 4, 6, 10});
    row("7b9", {0, 1, 4, 10});
    row("7#9", {0, 3, 4, 10});
    row("9", {0, 2, 4});   // the normaliser's added ninth
    row("m9", {0, 2, 3});  // likewise
    row("maj9", {0, 2, 4, 11});
    row("11", {0, 5, 10});
    row("m11", {0, 3, 5, 10});
    row("13", {0, 4, 9, 10});
    row("69", {0, 2, 4, 9});
    row("m69", {0, 2, 3, 9});
    row("m7b5", {0, 3, 6, 10});
    row("7", {0, 4, 10}, 4, 2, "7 over its third (C7/E)");
    row("m7", {0, 3, 10}, 10, 6, "m7 over its seventh (Am7/G)");
    row("7", {0, 4, 10}, 10, 6, "7 over its seventh (C7/Bb)");
    row("", {0, 2, 4}, 2, 1, "over the second (F/G)");
    row("", {0, 4, 5}, 5, 3, "over the fourth (G/C)");
    row("", {0, 4, 9}, 9, 5, "over the sixth (C/A)");
}

void TstChordData::spellingsFoundInEveryRoot()
{
    QFETCH(QString, written);
    QFETCH(int, interval);
    QFETCH(int, degree);
    QFETCH(QList<int>, tones);
    QHash<QString, const Chord *> byKey;
    for (const Chord &c : m_chords)
        byKey.insert(c.fname, &c);
    for (const QString &root : Roots) {
        const QString typed = root + written
            + (interval >= 0 ? QLatin1Char('/') + bassName(root, interval, degree) : QString());
        const QString key = kv::chords::normaliseOnce(typed).trimmed().toUpper();
        QCOMPARE(kv::chords::normaliseNotation(typed).trimmed().toUpper(), key);
        const Chord *c = byKey.value(key);
        QVERIFY2(c, qPrintable(typed + QStringLiteral(" -> ") + key));
        // The found chord is the one meant: its first fingering sounds the tones over the
        // root (and the bass lowest).
        QSet<int> sounding;
        int lowest = 1000;
        const QList<int> frets = parseFrets(c->frets.first());
        for (int s = 0; s < 6; ++s)
            if (frets.at(s) >= 0) {
                const int n = OpenStrings.at(s) + frets.at(s);
                sounding.insert((n - Pitch.value(root)) % 12);
                lowest = std::min(lowest, n);
            }
        for (int t : tones)
            QVERIFY2(sounding.contains(t), qPrintable(typed + QStringLiteral(": tone %1 missing").arg(t)));
        if (interval >= 0)
            QCOMPARE((lowest - Pitch.value(root)) % 12, interval);
    }
}

void TstChordData::fontsLoad()
{
    const QString folder = dataDir() + QStringLiteral("/fonts");
    QString missing;
    QCOMPARE(kv::data::loadDiagramFonts(folder, &missing), 34);
    QVERIFY(missing.isEmpty());
    const QStringList families = QFontDatabase::families();
    for (int n = 1; n <= 34; ++n) {
        const QString family = kv::data::diagramFontName(n);
        QVERIFY2(families.contains(family), qPrintable(family));
        QRawFont raw(folder + QLatin1Char('/') + kv::data::diagramFontFileName(n), 40);
        QVERIFY(raw.isValid());
        QCOMPARE(raw.familyName(), family);
    }
}

void TstChordData::glyphsInTheirFonts()
{
    const QString folder = dataDir() + QStringLiteral("/fonts");
    QHash<int, QRawFont> fonts;
    for (int n = 1; n <= 34; ++n)
        fonts.insert(n, QRawFont(folder + QLatin1Char('/') + kv::data::diagramFontFileName(n), 40));
    const QString all = DiagramGlyphTable::instance().characters();
    for (int n = 1; n <= 34; ++n)
        for (QChar ch : all)
            QVERIFY2(fonts[n].supportsCharacter(ch), qPrintable(QStringLiteral("font %1 lacks %2").arg(n).arg(ch)));
    for (const Chord &c : m_chords) {
        const QRawFont &raw = fonts[c.mname.toInt()];
        QList<QPainterPath> paths;
        for (const QString &g : c.glyphs) {
            QVERIFY2(raw.supportsCharacter(g.at(0)), qPrintable(c.fname + QLatin1Char(' ') + g));
            const QList<quint32> idx = raw.glyphIndexesForString(g);
            QCOMPARE(idx.size(), 1);
            const QPainterPath path = raw.pathForGlyph(idx.first());
            QVERIFY2(!path.isEmpty(), qPrintable(c.fname + QLatin1Char(' ') + g));
            if (g != NoFingeringMark)
                paths << path;
        }
        // Each fingering is a diagram of its own.
        for (int i = 1; i < paths.size(); ++i)
            QVERIFY2(paths.at(i) != paths.at(i - 1), qPrintable(c.fname));
    }
}

void TstChordData::voicings_data()
{
    // The checker itself: real voicings pass, near misses are caught.
    QTest::addColumn<QString>("fname");
    QTest::addColumn<QList<int>>("frets");
    QTest::addColumn<bool>("fits");
    QTest::newRow("C open") << "C" << QList<int>{-1, 3, 2, 0, 1, 0} << true;
    QTest::newRow("C is no Cm") << "CM" << QList<int>{-1, 3, 2, 0, 1, 0} << false;
    QTest::newRow("Am open") << "AM" << QList<int>{-1, 0, 2, 2, 1, 0} << true;
    QTest::newRow("G7 open") << "G7" << QList<int>{3, 2, 0, 0, 0, 1} << true;
    QTest::newRow("G without its seventh") << "G7" << QList<int>{3, 2, 0, 0, 0, 3} << false;
    QTest::newRow("F#m7 barre") << "F#M7" << QList<int>{2, 4, 2, 2, 2, 2} << true;
    QTest::newRow("Bb7+") << "BB7+" << QList<int>{-1, 1, 3, 2, 3, 1} << true;
    QTest::newRow("Bb7 is no Bb7+") << "BB7+" << QList<int>{-1, 1, 3, 1, 3, 1} << false;
    QTest::newRow("D/F#") << "D/F#" << QList<int>{2, 0, 0, 2, 3, 2} << true;
    QTest::newRow("D with F# not lowest") << "D/F#" << QList<int>{-1, -1, 0, 2, 3, 2} << false;
    QTest::newRow("E7/9# with both thirds") << "E7/9#" << QList<int>{0, 7, 6, 7, 8, -1} << true;
    QTest::newRow("two strings only") << "E" << QList<int>{0, 2, -1, -1, -1, -1} << false;
    QTest::newRow("half-diminished") << "BM5B/7" << QList<int>{-1, 2, 3, 2, 3, -1} << true;
    QTest::newRow("unknown type") << "CALT" << QList<int>{-1, 3, 0, 0, 1, 3} << false;
    QTest::newRow("C7/E") << "C7/E" << QList<int>{0, 3, 2, 3, 1, 0} << true;
    QTest::newRow("C/E is no C7/E") << "C7/E" << QList<int>{0, 3, 2, 0, 1, 0} << false;
    QTest::newRow("Am7/G") << "AM7/G" << QList<int>{3, 0, 2, 0, 1, 0} << true;
    QTest::newRow("C over its second") << "C/D" << QList<int>{-1, -1, 0, 0, 1, 0} << true;
    QTest::newRow("bass under a ninth chord") << "C7/9/E" << QList<int>{0, 3, 2, 3, 3, 0} << false;
}

void TstChordData::voicings()
{
    QFETCH(QString, fname);
    QFETCH(QList<int>, frets);
    QFETCH(bool, fits);
    QCOMPARE(voicingFault(fname, frets).isEmpty(), fits);
}

void TstChordData::voicingsOfEveryRecord()
{
    // Every fingering that a record's glyphs draw sounds the chord its key names.
    for (const Chord &c : m_chords) {
        const QStringList glyphs = shownGlyphs(c);
        QCOMPARE(c.frets.size(), glyphs.size());
        for (int i = 0; i < glyphs.size(); ++i) {
            const QString &f = c.frets.at(i);
            if (glyphs.at(i) == NoFingeringMark) {
                QCOMPARE(f, QStringLiteral("-"));
                continue;
            }
            if (f == QLatin1String("-"))
                continue; // a fingering the chord lacks: a crossed frame, checked with the fonts
            QList<int> frets;
            for (const QString &n : f.split(QLatin1Char(',')))
                frets << n.toInt();
            QCOMPARE(frets.size(), 6);
            const QString fault = voicingFault(c.fname, frets);
            QVERIFY2(fault.isEmpty(), qPrintable(c.fname + QLatin1Char(' ') + glyphs.at(i) + QLatin1Char(' ')
                                                 + f + QStringLiteral(": ") + fault));
        }
    }
}

void TstChordData::playingFault_data()
{
    // The checker itself.
    QTest::addColumn<QList<int>>("frets");
    QTest::addColumn<QString>("barres");
    QTest::addColumn<bool>("playable");
    QTest::newRow("C open, no barre") << QList<int>{-1, 3, 2, 0, 1, 0} << "-" << true;
    QTest::newRow("F barre") << QList<int>{1, 3, 3, 2, 1, 1} << "1:0-5" << true;
    QTest::newRow("F without its barre") << QList<int>{1, 3, 3, 2, 1, 1} << "-" << false;
    QTest::newRow("A shape, two barres") << QList<int>{-1, 5, 7, 7, 7, 5} << "5:1-5+7:2-4" << true;
    QTest::newRow("barre across a muted string") << QList<int>{1, -1, 3, 2, 3, 1} << "1:0-5" << false;
    QTest::newRow("F6 over a muted string, five dots") << QList<int>{1, -1, 3, 2, 3, 1} << "-" << false;
    QTest::newRow("barre across an open string") << QList<int>{2, 0, 2, 2, -1, -1} << "2:0-3" << false;
    QTest::newRow("barre ending on a higher fret") << QList<int>{-1, 2, 4, 4, 3, 2} << "2:1-4" << false;
    QTest::newRow("note below a long barre") << QList<int>{-1, 3, 5, 5, 5, 2} << "3:1-4" << false;
    QTest::newRow("C9, a short barre above the first finger") << QList<int>{-1, 3, 2, 3, 3, 3} << "3:3-5" << true;
    QTest::newRow("Em7b5, above two notes") << QList<int>{0, 1, 2, 3, 3, 3} << "3:3-5" << true;
    QTest::newRow("barre above a treble-side note") << QList<int>{4, -1, 3, 4, 3, 1} << "3:2-4" << false;
    QTest::newRow("finger cut off by an open string") << QList<int>{1, 1, 1, 0, 4, 1} << "1:0-2" << false;
    QTest::newRow("Bm barre") << QList<int>{-1, 2, 4, 4, 3, 2} << "2:1-5" << true;
    QTest::newRow("four fingers at one fret") << QList<int>{-1, -1, 2, 2, 2, 2} << "-" << false;
    QTest::newRow("the same with its barre") << QList<int>{-1, -1, 2, 2, 2, 2} << "2:2-5" << true;
}

void TstChordData::playingFault()
{
    QFETCH(QList<int>, frets);
    QFETCH(QString, barres);
    QFETCH(bool, playable);
    QCOMPARE(::playingFault(frets, parseBarres(barres)).isEmpty(), playable);
}

void TstChordData::playableWithFourFingers()
{
    // Every drawn fingering takes four fingers at most, a barre counting as one.
    for (const Chord &c : m_chords) {
        for (int i = 0; i < c.frets.size(); ++i) {
            if (c.frets.at(i) == QLatin1String("-"))
                continue;
            const QString fault = ::playingFault(parseFrets(c.frets.at(i)), parseBarres(c.barres.value(i)));
            QVERIFY2(fault.isEmpty(), qPrintable(c.fname + QLatin1Char(' ') + c.frets.at(i) + QLatin1Char(' ')
                                                 + c.barres.value(i) + QStringLiteral(": ") + fault));
        }
    }
}

void TstChordData::fingeringOrder()
{
    // The first fingering has the root in the bass (a slash chord its bass); no plain chord is
    // fingered over its third or another tone than root and fifth; the fingerings follow
    // the order of `Place`.
    for (const Chord &c : m_chords) {
        Place before{0, 0, 0};
        for (int i = 0; i < c.frets.size(); ++i) {
            if (c.frets.at(i) == QLatin1String("-"))
                continue;
            const Place p = placeOf(c.fname, parseFrets(c.frets.at(i)));
            const QString what = c.fname + QLatin1Char(' ') + c.frets.at(i);
            QVERIFY2(p.rank >= 0, qPrintable(what + QStringLiteral(": a bass the chord must not have")));
            if (i == 0)
                QVERIFY2(p.rank == 0, qPrintable(what + QStringLiteral(": the first fingering's bass is not the root")));
            QVERIFY2(before <= p, qPrintable(what + QStringLiteral(": out of order")));
            before = p;
        }
    }
}

void TstChordData::firstFingerings_data()
{
    // The shapes most guitarists reach for first.
    QTest::addColumn<QString>("fname");
    QTest::addColumn<QStringList>("first"); // any of these
    QTest::newRow("C") << "C" << QStringList{"-1,3,2,0,1,0"};
    QTest::newRow("G") << "G" << QStringList{"3,2,0,0,0,3", "3,2,0,0,3,3"};
    QTest::newRow("Am") << "AM" << QStringList{"-1,0,2,2,1,0"};
    QTest::newRow("Bm before the six-string barres") << "BM" << QStringList{"-1,2,4,4,3,2"};
    QTest::newRow("Bm7") << "BM7" << QStringList{"-1,2,4,2,3,2"};
    QTest::newRow("B") << "B" << QStringList{"-1,2,4,4,4,2"};
    QTest::newRow("Cmaj7 open") << "C7+" << QStringList{"-1,3,2,0,0,0"};
    QTest::newRow("C/B") << "C/B" << QStringList{"-1,2,0,0,1,0"};
    QTest::newRow("C/Bb") << "C/BB" << QStringList{"-1,1,-1,0,1,0"};
    QTest::newRow("D/C#") << "D/C#" << QStringList{"-1,4,0,2,3,2"};
    QTest::newRow("Dm/C") << "DM/C" << QStringList{"-1,3,0,2,1,1"};
    QTest::newRow("A/C#") << "A/C#" << QStringList{"-1,4,2,2,2,-1"};
    QTest::newRow("E/G#") << "E/G#" << QStringList{"4,-1,2,1,0,0", "4,2,2,1,0,0"};
}

void TstChordData::firstFingerings()
{
    QFETCH(QString, fname);
    QFETCH(QStringList, first);
    const Chord *found = nullptr;
    for (const Chord &c : m_chords)
        if (c.fname == fname)
            found = &c;
    QVERIFY2(found, qPrintable(fname));
    QVERIFY2(first.contains(found->frets.first()), qPrintable(found->frets.first()));
}

void TstChordData::enharmonicRootsShareVoicings()
{
    // A# and Bb, C# and Db, ...: the same chord sounds, so it is fingered alike.
    QHash<QPair<int, QString>, const Chord *> seen;
    int pairs = 0;
    for (const Chord &c : m_chords) {
        const QPair<int, QString> key{Pitch.value(c.root), c.suffix};
        if (const Chord *other = seen.value(key)) {
            QVERIFY2(c.frets == other->frets, qPrintable(c.fname + QStringLiteral(" and ") + other->fname));
            QCOMPARE(c.glyphs, other->glyphs);
            ++pairs;
        } else {
            seen.insert(key, &c);
        }
    }
    QVERIFY(pairs > 0);
}

void TstChordData::diagramsDrawTheirVoicings()
{
    // The outline of each glyph shows the frets the record's chord is played with. Layout of
    // a diagram in font units (y up): strings at x = 160 + 78 s, the nut at y = 527, frets
    // 128 apart below it, open and muted marks centred at y = 603, fret numbers left of the
    // first string. The marks and the numbers are large enough to read at 60 pt: an open
    // ring 34 units across its radius, a muted cross reaching 20 units out along its arms, a
    // fret number at least 90 units high.
    const QString folder = dataDir() + QStringLiteral("/fonts");
    QHash<int, QRawFont> fonts;
    for (int n = 1; n <= 34; ++n)
        fonts.insert(n, QRawFont(folder + QLatin1Char('/') + kv::data::diagramFontFileName(n), 1000));
    auto outline = [&](int font, const QString &glyph) {
        const QList<quint32> idx = fonts[font].glyphIndexesForString(glyph);
        QPainterPath p = idx.size() == 1 ? fonts[font].pathForGlyph(idx.first()) : QPainterPath();
        p.setFillRule(Qt::WindingFill);
        return p;
    };
    auto filled = [](const QPainterPath &p, qreal x, qreal y) { return p.contains(QPointF(x, -y)); };
    const qreal nutY = 527, fretH = 128, markY = 603;
    auto stringX = [](int s) { return 160.0 + 78.0 * s; };
    const QPointF middle((stringX(0) + stringX(5)) / 2, -(nutY - 2 * fretH));

    for (const Chord &c : m_chords) {
        const int font = c.mname.toInt();
        const QStringList glyphs = shownGlyphs(c);
        for (int i = 0; i < glyphs.size(); ++i) {
            const QString what = c.fname + QLatin1Char(' ') + glyphs.at(i) + QLatin1Char(' ') + c.frets.value(i);
            const QPainterPath p = outline(font, glyphs.at(i));
            QVERIFY2(!p.isEmpty(), qPrintable(what));
            if (glyphs.at(i) == NoFingeringMark || c.frets.value(i) == QLatin1String("-")) {
                // The empty frame, or the crossed frame of a fingering the chord lacks.
                QCOMPARE(p.contains(middle), glyphs.at(i) != NoFingeringMark);
                continue;
            }
            QList<int> frets;
            for (const QString &n : c.frets.at(i).split(QLatin1Char(',')))
                frets << n.toInt();
            int lo = 99, hi = 0;
            for (int f : frets)
                if (f > 0)
                    lo = std::min(lo, f), hi = std::max(hi, f);
            const int base = hi <= 4 ? 1 : lo;
            for (int s = 0; s < 6; ++s) {
                const qreal x = stringX(s);
                const bool muted = filled(p, x, markY);
                const bool open = !muted && filled(p, x + 28, markY);
                if (muted)
                    QVERIFY2(filled(p, x + 20, markY + 20) && filled(p, x - 20, markY - 20),
                             qPrintable(what + QStringLiteral(" small muted mark, string %1").arg(s)));
                if (open)
                    QVERIFY2(filled(p, x - 32, markY) && filled(p, x, markY + 32) && !filled(p, x + 18, markY),
                             qPrintable(what + QStringLiteral(" small open mark, string %1").arg(s)));
                QVERIFY2(muted == (frets.at(s) < 0), qPrintable(what + QStringLiteral(" muted mark, string %1").arg(s)));
                QVERIFY2(open == (frets.at(s) == 0), qPrintable(what + QStringLiteral(" open mark, string %1").arg(s)));
                // The highest fret held on the string: a dot, or a barre ending in one.
                int row = 0;
                for (int r = 1; r <= 4; ++r) {
                    const qreal y = nutY - (r - 0.5) * fretH;
                    if (filled(p, x - 20, y) && filled(p, x + 20, y))
                        row = r;
                }
                const int expected = frets.at(s) > 0 ? frets.at(s) - base + 1 : 0;
                QVERIFY2(row == expected, qPrintable(what + QStringLiteral(": string %1 drawn at row %2").arg(s).arg(row)));
            }
            // Each barre is drawn across its strings, between them too.
            for (const Barre &b : parseBarres(c.barres.value(i))) {
                const qreal y = nutY - (b.fret - base + 0.5) * fretH;
                for (int s = b.first; s < b.last; ++s)
                    QVERIFY2(filled(p, stringX(s) + 40, y), qPrintable(what + QStringLiteral(": barre at %1").arg(b.fret)));
            }
            // A heavy nut at the first fret, else the first fret's number beside the grid.
            QCOMPARE(filled(p, stringX(0) + 40, nutY + 12), base == 1);
            const QRectF number(0, -nutY, stringX(0) - 40, fretH);
            QCOMPARE(p.intersects(number), base > 1);
            if (base > 1) {
                QPainterPath room;
                room.addRect(number);
                QVERIFY2(p.intersected(room).boundingRect().height() >= 90, qPrintable(what + QStringLiteral(" small fret number")));
            }
        }
    }
}

void TstChordData::fontStepping_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("sharps");
    QTest::addColumn<int>("stepped");
    QTest::newRow("01 down, sharps") << 1 << false << true << 31;
    QTest::newRow("01 down, flats") << 1 << false << false << 33;
    QTest::newRow("34 up") << 34 << true << true << 2;
    QTest::newRow("08 down, flats") << 8 << false << false << 6;
    QTest::newRow("08 down, sharps") << 8 << false << true << 4;
    QTest::newRow("05 down") << 5 << false << true << 1;
    QTest::newRow("03 up") << 3 << true << false << 7;
    QTest::newRow("09 up, flats") << 9 << true << false << 13;
    QTest::newRow("21 up") << 21 << true << true << 23;
}

void TstChordData::fontStepping()
{
    QFETCH(int, font);
    QFETCH(bool, up);
    QFETCH(bool, sharps);
    QFETCH(int, stepped);
    QCOMPARE(steppedFont(font, up, sharps), stepped);
}

void TstChordData::fontSteppingOfEveryRecord()
{
    // A diagram keeps its character when the key changes; the font of the new root must show
    // the same chord type there.
    QHash<QPair<QString, QString>, const Chord *> byFontGlyph;
    for (const Chord &c : m_chords)
        if (c.suffix == c.shares)
            byFontGlyph.insert({c.mname, c.glyphs.first()}, &c);
    for (const Chord &c : m_chords)
        for (bool up : {false, true})
            for (bool sharps : {false, true}) {
                const int f = steppedFont(c.mname.toInt(), up, sharps);
                // The key change's own step agrees.
                QCOMPARE(kv::chords::StepDiagramFont(c.mname.toInt(),
                                                     up ? kv::chords::KeyDirection::Up : kv::chords::KeyDirection::Down,
                                                     sharps ? kv::chords::Accidentals::Sharps : kv::chords::Accidentals::Flats),
                         f);
                const QString mname = QStringLiteral("%1").arg(f, 2, 10, QLatin1Char('0'));
                const Chord *d = byFontGlyph.value({mname, c.glyphs.first()});
                QVERIFY2(d, qPrintable(c.fname + QStringLiteral(" -> font ") + mname));
                QCOMPARE(d->suffix, c.shares);
                QCOMPARE(d->root, steppedRoot(c.root, up, sharps));
                QCOMPARE(d->glyphs, c.glyphs);
            }
}

void TstChordData::midiNotes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("note");
    QTest::newRow("low E") << "1-E2.mid" << 40;
    QTest::newRow("A") << "2-A2.mid" << 45;
    QTest::newRow("D") << "3-D3.mid" << 50;
    QTest::newRow("G") << "4-G3.mid" << 55;
    QTest::newRow("B") << "5-B3.mid" << 59;
    QTest::newRow("high E") << "6-E4.mid" << 64;
}

void TstChordData::midiNotes()
{
    QFETCH(QString, file);
    QFETCH(int, note);
    QList<int> notes;
    QVERIFY(::midiNotes(dataDir() + QStringLiteral("/Strings/") + file, &notes));
    QCOMPARE(notes, QList<int>{note});
    // The tuner lists the folder: exactly the six strings, in string order.
    const QStringList listed = QDir(dataDir() + QStringLiteral("/Strings"))
                                   .entryList({QStringLiteral("*.mid"), QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
    QCOMPARE(listed, (QStringList{"1-E2.mid", "2-A2.mid", "3-D3.mid", "4-G3.mid", "5-B3.mid", "6-E4.mid"}));
}

void TstChordData::song()
{
    const QStringList songs = QDir(dataDir() + QStringLiteral("/Song")).entryList({QStringLiteral("*.mid")}, QDir::Files);
    QCOMPARE(songs.size(), 1);
    QList<int> notes;
    QVERIFY(::midiNotes(dataDir() + QStringLiteral("/Song/") + songs.first(), &notes));
    QVERIFY(notes.size() > 20);
    for (int n : notes)
        QVERIFY(n >= 40 && n <= 88);
}

void TstChordData::sounds_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("click") << "Click.WAV";
    QTest::newRow("mouse over") << "over.WAV";
}

void TstChordData::sounds()
{
    QFETCH(QString, file);
    QFile f(dataDir() + QStringLiteral("/Msnds/") + file);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QByteArray d = f.readAll();
    QVERIFY(d.size() > 44);
    QVERIFY(d.startsWith("RIFF") && d.mid(8, 8) == "WAVEfmt ");
    QDataStream s(d);
    s.setByteOrder(QDataStream::LittleEndian);
    s.skipRawData(20);
    quint16 format, channels, bits;
    quint32 rate, byteRate;
    quint16 align;
    s >> format >> channels >> rate >> byteRate >> align >> bits;
    QCOMPARE(format, quint16(1));
    QCOMPARE(bits, quint16(16));
    const int dataAt = d.indexOf("data");
    QVERIFY(dataAt > 0);
    const int samples = (d.size() - dataAt - 8) / 2;
    // Short and quiet.
    QVERIFY(samples > 0 && samples < int(rate / 10) * channels);
    int peak = 0;
    const qint16 *pcm = reinterpret_cast<const qint16 *>(d.constData() + dataAt + 8);
    for (int i = 0; i < samples; ++i)
        peak = std::max(peak, std::abs(int(pcm[i])));
    QVERIFY(peak > 0);
    QVERIFY(peak < 32767 / 2);
}

QTEST_MAIN(TstChordData)
#include "tst_chorddata.moc"

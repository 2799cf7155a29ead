/*
 * Carries a chord notation and its diagrams to another key. The text is split into lines, chord
 * lines are transposed and lyric lines pass through, while the diagram glyphs are read from a
 * document as a flat run and moved to the fonts of their new roots. changeKey joins both halves
 * without touching a document. The build functions then write such results into a document,
 * replacing what it held.
 */
#include "keychange.h"

#include "chordline.h"
#include "fontstep.h"
#include "transposer.h"

#include <QFont>
#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace kv::chords {

namespace {

// An empty line is blank too. Only U+0020 counts, so a line holding a tab is not blank.
bool isBlankLine(QStringView line)
{
    for (QChar c : line)
        if (c != u' ')
            return false;
    return true;
}

// Only the first family of the list is used. An empty result means the format names none, and
// callers then fall back on the document's default font.
QString familyOf(const QTextCharFormat &format)
{
    const QVariant families = format.fontFamilies();
    if (families.isValid()) {
        const QStringList list = families.toStringList();
        if (!list.isEmpty() && !list.first().isEmpty())
            return list.first();
    }
    return QString();
}

// What makes two glyphs of a run the same diagram.
struct GlyphKey
{
    QChar glyph;
    QString font;
    double size;
    QRgb colour;
    bool operator==(const GlyphKey &o) const
    {
        return glyph == o.glyph && font == o.font && size == o.size && colour == o.colour;
    }
};

// The hash must cover no field that the comparison ignores, or equal glyphs could be missed in the
// set.
size_t qHash(const GlyphKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.glyph, k.font, k.size, k.colour);
}

GlyphKey keyOf(const DiagramGlyphItem &g)
{
    const QBrush fg = g.format.foreground();
    // A glyph without a colour counts as black, so it matches one that is explicitly black.
    const QRgb colour = fg.style() == Qt::NoBrush ? qRgb(0, 0, 0) : fg.color().rgb();
    return {g.glyph, familyOf(g.format), g.format.fontPointSize(), colour};
}

} // namespace

QString fontNameOf(const QTextCharFormat &format, const QTextDocument &doc)
{
    const QString own = familyOf(format);
    return own.isEmpty() ? doc.defaultFont().family() : own;
}

QTextCharFormat resolvedFormat(const QTextCharFormat &format, const QTextDocument &doc)
{
    QTextCharFormat f = format;
    if (familyOf(f).isEmpty())
        f.setFontFamilies({doc.defaultFont().family()});
    if (!f.hasProperty(QTextFormat::FontPointSize)) {
        const QFont d = doc.defaultFont();
        // A font sized in pixels reports a point size of -1; 10 points are used then.
        f.setFontPointSize(d.pointSizeF() > 0 ? d.pointSizeF() : 10.0);
    }
    // Anchors and the like belong to the place the character came from.
    f.clearProperty(QTextFormat::ObjectIndex);
    return f;
}

QTextCharFormat firstCharFormat(const QTextDocument &doc)
{
    const QTextBlock first = doc.begin();
    for (auto it = first.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (frag.isValid() && frag.length() > 0)
            return resolvedFormat(frag.charFormat(), doc);
    }
    // An empty first block has no fragments, so the format stored with the block itself is used.
    return resolvedFormat(first.charFormat(), doc);
}

GlyphRun glyphRunOf(const QTextDocument &doc)
{
    GlyphRun run;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat f = resolvedFormat(frag.charFormat(), doc);
            for (QChar c : frag.text())
                if (c != QChar::LineSeparator && c != QChar::ObjectReplacementCharacter)
                    run.append({c, f});
        }
    }
    return run;
}

QList<QString> notationLines(QStringView text)
{
    QList<QString> lines;
    qsizetype pos = 0;
    while (pos < text.size()) {
        // Only the pair CR LF ends a line. For "Am\r\n\r\nla" the breaks are found at 2 and 4, the
        // empty middle line is dropped, and "Am" and "la" remain.
        qsizetype brk = text.indexOf(u"\r\n", pos);
        const qsizetype end = brk < 0 ? text.size() : brk;
        const QStringView line = text.mid(pos, end - pos);
        if (!isBlankLine(line))
            lines.append(line.toString());
        pos = brk < 0 ? text.size() : brk + 2;
    }
    return lines;
}

QList<NotationLine> transposeNotation(QStringView text, KeyDirection direction,
                                      Accidentals accidentals)
{
    QList<NotationLine> out;
    const QList<QString> lines = notationLines(text);
    out.reserve(lines.size());
    for (const QString &line : lines) {
        // Blank lines, which would also pass as chord lines, were already dropped by
        // notationLines.
        if (IsChordLine(line))
            out.append({transposeLine(line, direction, accidentals), true});
        else
            out.append({line, false});
    }
    return out;
}

QString notationText(const QList<NotationLine> &lines)
{
    qsizetype size = 0;
    // The two extra characters are the CR LF that follows each line, the last one included.
    for (const NotationLine &l : lines)
        size += l.text.size() + 2;
    QString text;
    text.reserve(size);
    for (const NotationLine &l : lines) {
        text += l.text;
        text += u"\r\n";
    }
    return text;
}

GlyphRun stepGlyphRun(const GlyphRun &run, KeyDirection direction, Accidentals accidentals)
{
    GlyphRun out;
    QSet<GlyphKey> seen;
    // Each glyph is a copy, so changing its font leaves the caller's run as it was.
    for (DiagramGlyphItem g : run) {
        const QString font = familyOf(g.format);
        const int n = diagramFontNumber(font);
        if (n != 0)
            g.format.setFontFamilies({diagramFontName(StepDiagramFont(n, direction, accidentals))});
        // The key is taken after the font step, so glyphs are compared as they will appear. A
        // repeat is dropped anywhere in the run, not just beside its twin, and the first
        // occurrence keeps its place.
        const GlyphKey key = keyOf(g);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out.append(g);
    }
    return out;
}

namespace {

void appendGlyphs(QTextCursor &c, const GlyphRun &glyphs)
{
    // Neighbouring glyphs of one format go in together.
    qsizetype i = 0;
    while (i < glyphs.size()) {
        QString chunk(glyphs[i].glyph);
        qsizetype j = i + 1;
        // With glyphs a and b in one format and c in another, "ab" is inserted first and then "c".
        while (j < glyphs.size() && glyphs[j].format == glyphs[i].format)
            chunk += glyphs[j++].glyph;
        c.insertText(chunk, glyphs[i].format);
        i = j;
    }
}

} // namespace

void buildNotationDocument(QTextDocument &doc, const QList<NotationLine> &lines,
                           const QTextCharFormat &textFormat, const GlyphRun &glyphs)
{
    doc.clear();
    QTextCharFormat chordFormat = textFormat;
    chordFormat.setForeground(ChordLineColor);
    QTextCursor c(&doc);
    // The edit block groups the insertions into one change, so the layout is not updated for each
    // line.
    c.beginEditBlock();
    // With no lines and no glyphs the first block still carries the text format, where
    // firstCharFormat can find it.
    c.setBlockCharFormat(textFormat);
    for (const NotationLine &l : lines) {
        const QTextCharFormat &f = l.chordLine ? chordFormat : textFormat;
        c.insertText(l.text, f);
        // A block follows the last line as well, so the glyphs start in a paragraph of their own.
        c.insertBlock(QTextBlockFormat(), f);
    }
    appendGlyphs(c, glyphs);
    c.endEditBlock();
}

void buildGlyphRunDocument(QTextDocument &doc, const GlyphRun &glyphs)
{
    doc.clear();
    QTextCursor c(&doc);
    c.beginEditBlock();
    appendGlyphs(c, glyphs);
    c.endEditBlock();
}

KeyChange changeKey(QStringView text, const GlyphRun &glyphs, KeyDirection direction,
                    Accidentals accidentals)
{
    KeyChange k;
    k.lines = transposeNotation(text, direction, accidentals);
    // The text is joined from the transposed lines, so it must come after them.
    k.text = notationText(k.lines);
    k.glyphs = stepGlyphRun(glyphs, direction, accidentals);
    return k;
}

} // namespace kv::chords

/*
 * Turns a song document into chord notation and writes it out. createNotation takes the song's
 * laid-out lines, makes each non-blank one a paragraph with one look byte per character, and runs
 * the passes in a fixed order: walkLines respells the chord lines and gathers them into chordRun,
 * buildChordList cuts that into distinct words, lookUpChords finds their diagrams, and
 * markNotFound marks the misses in the paragraphs. The passes share nothing but the
 * NotationResult, so each relies on what the previous one left there. The write functions then
 * empty a document and fill it with the whole result, its text alone or its diagrams alone.
 */
#include "notation.h"

#include "chordline.h"
#include "fontstep.h"
#include "normaliser.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

namespace kv::chords {

namespace {

// Qt stores a forced line break inside a block as this character, so it has to be told apart from
// ordinary text.
constexpr QChar LineSeparator(0x2028);
const QString EndMarker = QStringLiteral(" \u00A7");

// Only the first family of the list counts. A format that names no family gives an empty string.
QString familyOf(const QTextCharFormat &fmt)
{
    const QVariant families = fmt.fontFamilies();
    if (families.isValid()) {
        const QStringList list = families.toStringList();
        if (!list.isEmpty())
            return list.first();
    }
    return QString();
}

// Width a line of the document's root frame may take.
qreal lineWidthOf(const QTextDocument &doc)
{
    // A document with no text width set does not wrap; 0 passes that on, and LineBreaker then
    // treats each paragraph as one line.
    const qreal width = doc.textWidth();
    if (width <= 0)
        return 0;
    const QTextFrameFormat f = doc.rootFrame()->frameFormat();
    // Border and padding stand on both sides, hence the factor 2: a width of 500 with margins of 4
    // and 4 and no border or padding leaves 492.
    return width - f.leftMargin() - f.rightMargin() - 2 * (f.border() + f.padding());
}

// Only the plain space counts as blank. Tabs need no case for the lines of takeLines, which have
// them expanded already.
bool isBlankOrEmpty(QStringView line)
{
    for (QChar c : line)
        if (c != u' ')
            return false;
    return true;
}

} // namespace

bool isDiagramFontName(QStringView family)
{
    const QStringView prefix(DiagramFontPrefix);
    if (!family.startsWith(prefix))
        return false;
    // One or two ASCII digits must follow the prefix and nothing else. "7" and "07" both give 7,
    // while "0" and "00" are refused because numbering starts at 1.
    const QStringView digits = family.mid(prefix.size());
    if (digits.isEmpty() || digits.size() > 2)
        return false;
    int n = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
        n = n * 10 + (c.unicode() - u'0');
    }
    // Below 10 the number may stand with one digit or two; 10 and above take two.
    if (digits.size() == 1)
        return n >= 1;
    return n >= 1 && n <= DiagramFontCount;
}

// Each tab is filled up to the next multiple of `stop`, counted in characters from the start of
// the line. With a stop of 8, "abc" and a tab get 8 - 3 % 8 = 5 blanks, and a tab already on a
// stop gets a full 8. `stop` must be above zero, since it is a divisor.
QString expandTabs(const QString &line, int stop)
{
    if (!line.contains(u'\t'))
        return line;
    QString out;
    out.reserve(line.size() + 8 * stop);
    for (QChar c : line) {
        if (c == u'\t')
            out.append(QString(stop - int(out.size() % stop), u' '));
        else
            out.append(c);
    }
    return out;
}

QStringList takeLines(const QTextDocument &song)
{
    // Asking for the last block's rectangle makes the layout finish every block.
    song.documentLayout()->blockBoundingRect(song.lastBlock());
    QStringList lines;
    lines.reserve(song.blockCount());
    for (QTextBlock b = song.begin(); b.isValid(); b = b.next()) {
        QString text = b.text();
        // An earlier run's diagrams are characters of a diagram font: they become blanks.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid() || !isDiagramFontName(familyOf(frag.charFormat())))
                continue;
            // Fragment positions count from the start of the document, the text's from the start
            // of the block. Each glyph is replaced by exactly one blank, so the line offsets read
            // from the layout below still fit the text.
            const int from = frag.position() - b.position();
            for (int i = from; i < from + frag.length() && i < text.size(); ++i)
                if (text.at(i) != LineSeparator)
                    text[i] = u' ';
        }
        const QTextLayout *lay = b.layout();
        QList<std::pair<int, int>> ranges;
        if (lay && lay->lineCount() > 0) {
            for (int i = 0; i < lay->lineCount(); ++i) {
                // Lines are taken as they wrap in the song's own layout, so one long block can
                // give several entries.
                const QTextLine l = lay->lineAt(i);
                ranges.append({l.textStart(), l.textStart() + l.textLength()});
            }
        } else {
            // Without a layout only forced breaks divide the block. For "ab", a separator and "cd"
            // the ranges are 0 to 3 and 3 to 6; the loop below cuts the 6 to the text's 5
            // characters and drops the separator from the first, leaving "ab" and "cd".
            int from = 0;
            for (int i = 0; i <= text.size(); ++i) {
                if (i == text.size() || text.at(i) == LineSeparator) {
                    ranges.append({from, i + 1});
                    from = i + 1;
                }
            }
        }
        for (auto [from, to] : ranges) {
            to = std::min<int>(to, text.size());
            // A forced break ends its line; it is not part of the line's text.
            if (to > from && text.at(to - 1) == LineSeparator)
                --to;
            lines.append(expandTabs(text.mid(from, std::max(0, to - from))));
        }
    }
    return lines;
}

QStringList keptLines(const QStringList &lines)
{
    QStringList kept;
    kept.reserve(lines.size());
    for (const QString &l : lines)
        if (!isBlankOrEmpty(l))
            kept.append(l);
    // A song of blank lines still gives one line, so the notation has at least one paragraph.
    if (kept.isEmpty())
        kept.append(QStringLiteral(" "));
    return kept;
}

// Counts word ends plus one, so repeated words count again and two blanks in a row count an empty
// word: "C  G" gives 3. With `buildList`, the distinct words go to `target` in order of first
// appearance if longer than `sizeLimit`; a limit of 0 leaves out the empty one. The last word is
// counted but not recorded, because nothing after it ends it. Text with nothing left after
// trimming returns -1.
int CountWords(const QString &text, bool buildList, QStringList *target, int sizeLimit)
{
    const QStringView t = trimBlanks(text);
    if (t.isEmpty())
        return -1;
    int count = 0;
    QString word;
    QStringList recorded;
    QSet<QString> seen;
    auto endWord = [&] {
        if (buildList) {
            if (!seen.contains(word)) {
                seen.insert(word);
                recorded.append(word);
            }
            word.clear();
        }
    };
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const QChar before = i > 0 ? t[i - 1] : QChar();
        if (c == u' ' || (c == u'\r' && before != u'\n')) {
            ++count;
            endWord();
        } else if (c == u',' || c == u'.') {
            // A comma or full stop belongs to a word only straight after a digit, so "7,9" stays
            // whole while "C," becomes "C".
            if (before >= u'0' && before <= u'9')
                word.append(c);
        } else if (c == u'\n' || c == u'!' || c == u'"' || c == u'\'' || c == u'?') {
            // dropped
        } else {
            word.append(c);
        }
    }
    ++count;
    if (target)
        for (const QString &w : std::as_const(recorded))
            if (w.size() > sizeLimit)
                target->append(w);
    return count;
}

// m_sureFit lies two units below the real width, so a line that only just fits is left to the real
// layout instead of the quick estimates.
LineBreaker::LineBreaker(const QFont &font, qreal width, const QTextOption &option)
    : m_font(font), m_width(width), m_sureFit(width - 2),
      m_widest(QFontMetricsF(font).maxWidth()), m_option(option)
{
}

namespace {

// Characters that the notation fonts draw themselves, none wider than their widest glyph.
bool allLatin1(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

} // namespace

// Gives the offset at which each wrapped line of `text` begins. The list is never empty and a text
// that fits gives just 0, so walkLines can take the first line without a check.
QList<int> LineBreaker::lineStarts(const QString &text) const
{
    if (m_width <= 0 || text.isEmpty())
        return {0};
    // Most lines are far narrower than the box: counting or measuring them is enough.
    if ((allLatin1(text) && text.size() * m_widest <= m_sureFit)
        || QFontMetricsF(m_font).horizontalAdvance(text) <= m_sureFit)
        return {0};
    QTextLayout layout(text, m_font);
    layout.setTextOption(m_option);
    layout.beginLayout();
    QList<int> starts;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before the next createLine, because it decides how much text
        // this line takes and where the next one starts.
        line.setLineWidth(m_width);
        starts.append(line.textStart());
    }
    layout.endLayout();
    if (starts.isEmpty())
        starts.append(0);
    return starts;
}

QString NotationResult::plainText() const
{
    QString out;
    qsizetype size = 0;
    // The 2 is the CR LF added to each paragraph.
    for (const NotationParagraph &p : paragraphs)
        size += p.text.size() + 2;
    out.reserve(size);
    for (const NotationParagraph &p : paragraphs) {
        out.append(p.text);
        out.append(u"\r\n");
    }
    return out;
}

// Goes through each paragraph line by line as the notation font wraps it. A chord line that
// normaliseOnce changes is put back into the text and visited again, at most `maxRevisits` times:
// with 2, a line position is normalised three times at most before the walk moves on.
void walkLines(NotationResult &result, const LineBreaker &breaker, int maxRevisits)
{
    const char chordLook = char(CharLook::ChordLine);
    for (NotationParagraph &p : result.paragraphs) {
        QList<int> starts = breaker.lineStarts(p.text);
        int k = 0;
        int revisits = 0;
        while (k < starts.size()) {
            const int from = starts.at(k);
            const int to = k + 1 < starts.size() ? starts.at(k + 1) : int(p.text.size());
            const QStringView raw = QStringView(p.text).mid(from, to - from);
            if (IsChordLine(raw)) {
                std::fill(p.look.begin() + from, p.look.begin() + to, chordLook);
                const QString out = normaliseOnce(raw.toString());
                ++result.lineVisits;
                // Every visit adds its output, including one that a later visit respells. The
                // blank in front keeps the last word of one line apart from the first of the next.
                result.chordRun.append(u' ');
                result.chordRun.append(out);
                if (out != raw) {
                    // The rewritten line takes the chord-line look and is visited again.
                    p.text.replace(from, to - from, out);
                    // Text and look must change together and by the same length, since later
                    // passes index both with the same offset.
                    p.look.replace(from, to - from, QByteArray(out.size(), chordLook));
                    // A longer or shorter line moves the breaks after it, so the old starts no
                    // longer hold. If fewer lines remain than have been walked, the loop ends.
                    starts = breaker.lineStarts(p.text);
                    if (revisits < maxRevisits) {
                        ++revisits;
                        continue;
                    }
                }
            }
            ++k;
            revisits = 0;
        }
    }
}

void buildChordList(NotationResult &result)
{
    // CountWords does not record the last word, so the marker takes that place and its leading
    // blank ends the last real chord. A second call on the same result would record the first
    // marker as a chord.
    result.chordRun.append(EndMarker);
    result.chords.clear();
    CountWords(result.chordRun, true, &result.chords, 0);
}

// Looks up each distinct chord in list order; `diagrams` and `found` grow together, so equal
// indices belong to the same chord. A search that fails stops the run with ok false and the error
// set, keeping what was gathered so far, whereas a chord that is merely missing does not stop it.
bool lookUpChords(NotationResult &result, ChordLookup &lookup)
{
    if (result.chords.isEmpty())
        return true;
    if (!lookup.begin(&result.error)) {
        result.ok = false;
        return false;
    }
    // Free-standing brackets and slashes come through as words of their own. They are searched
    // like the rest, but a miss is not reported as an unknown chord.
    static const QSet<QString> notListed = {QStringLiteral("("), QStringLiteral(")"),
                                            QStringLiteral("/"), QStringLiteral("//"),
                                            QStringLiteral("///")};
    for (const QString &item : std::as_const(result.chords)) {
        const QString chord = item.trimmed();
        if (chord.isEmpty())
            break;
        ChordDiagram diagram;
        // The database is keyed by upper-case spelling, so "Am7" is searched as "AM7", while the
        // result lists keep the spelling of the notation.
        switch (lookup.find(chord.toUpper(), &diagram, &result.error)) {
        case ChordLookup::Outcome::Failed:
            result.ok = false;
            return false;
        case ChordLookup::Outcome::Found:
            result.diagrams.append(diagram);
            result.found.append(chord);
            break;
        case ChordLookup::Outcome::NotFound:
            if (!notListed.contains(chord))
                result.notFound.append(chord);
            break;
        }
        result.researched.append(chord);
    }
    return true;
}

// Finds the missing chords again by cutting each paragraph at blanks and tabs and comparing whole
// words. It needs the looks set by walkLines and the list from lookUpChords.
void markNotFound(NotationResult &result)
{
    if (result.notFound.isEmpty())
        return;
    const QSet<QString> chords(result.notFound.cbegin(), result.notFound.cend());
    const char chordLook = char(CharLook::ChordLine);
    for (NotationParagraph &p : result.paragraphs) {
        const qsizetype n = p.text.size();
        qsizetype i = 0;
        while (i < n) {
            while (i < n && (p.text.at(i) == u' ' || p.text.at(i) == u'\t'))
                ++i;
            qsizetype end = i;
            while (end < n && p.text.at(end) != u' ' && p.text.at(end) != u'\t')
                ++end;
            if (end > i && chords.contains(p.text.mid(i, end - i))) {
                // The word must lie wholly in a chord line, so a lyric word spelled like a missing
                // chord, such as "A", keeps its plain look.
                bool whole = true;
                for (qsizetype j = i; j < end && whole; ++j)
                    whole = p.look.at(j) == chordLook;
                if (whole)
                    std::fill(p.look.begin() + i, p.look.begin() + end, char(CharLook::NotFound));
            }
            i = end;
        }
    }
}

NotationResult createNotation(const QTextDocument &song, ChordLookup &lookup,
                              const NotationOptions &options)
{
    NotationResult result;
    result.notationFont = options.notationFont;
    const QStringList lines = keptLines(takeLines(song));
    result.paragraphs.reserve(lines.size());
    for (const QString &l : lines)
        result.paragraphs.append({l, QByteArray(l.size(), char(CharLook::Plain))});

    // Wrapping is measured in the font and size the notation is written in, but against the song's
    // width, so the walk sees the lines as the notation will show them.
    QFont font(options.notationFont);
    font.setPointSizeF(NotationPointSize);
    const LineBreaker breaker(font, lineWidthOf(song), song.defaultTextOption());
    walkLines(result, breaker, options.maxRevisits);
    buildChordList(result);
    // On failure the result goes back with its respelled paragraphs but without any not-found
    // marks; callers tell by `ok`.
    if (!lookUpChords(result, lookup))
        return result;
    markNotFound(result);
    return result;
}

QTextCharFormat notationFormat(const QString &notationFont, CharLook look)
{
    QTextCharFormat f;
    f.setFontFamilies({notationFont});
    f.setFontPointSize(NotationPointSize);
    f.setFontWeight(QFont::Normal);
    // A missing chord stands out by italics and by losing the chord-line colour.
    f.setFontItalic(look == CharLook::NotFound);
    f.setFontUnderline(false);
    f.setForeground(look == CharLook::ChordLine ? ChordLineColor : QColor(Qt::black));
    return f;
}

QTextCharFormat diagramFormat(const ChordDiagram &diagram)
{
    QTextCharFormat f;
    f.setFontFamilies({diagram.fontName});
    f.setFontPointSize(DiagramPointSize);
    f.setFontWeight(QFont::Normal);
    f.setFontItalic(false);
    f.setFontUnderline(false);
    f.setForeground(DiagramColor);
    return f;
}

namespace {

// Empties the document in one edit that the caller ends; the first block loses its
// paragraph format.
QTextCursor clearForWriting(QTextDocument &doc, const QTextCharFormat &base)
{
    // The edit block opened here stays open on return, so each caller must call endEditBlock once
    // it has written its content. Emptying and filling then count as one change to the document.
    QTextCursor c(&doc);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    c.setBlockFormat(QTextBlockFormat());
    c.setBlockCharFormat(base);
    c.setCharFormat(base);
    return c;
}

void insertDiagrams(QTextCursor &c, const QList<ChordDiagram> &diagrams)
{
    for (const ChordDiagram &d : diagrams)
        c.insertText(QString(d.glyph), diagramFormat(d));
}

} // namespace

void writeNotation(QTextDocument &doc, const NotationResult &result)
{
    // The look byte is used directly as an index, so this order must match the values of CharLook.
    const QTextCharFormat formats[3] = {notationFormat(result.notationFont, CharLook::Plain),
                                        notationFormat(result.notationFont, CharLook::ChordLine),
                                        notationFormat(result.notationFont, CharLook::NotFound)};
    QTextCursor c = clearForWriting(doc, formats[0]);
    // Runs of one look go in together; plain lines that follow one another form one run.
    QString run;
    char runLook = char(CharLook::Plain);
    auto flush = [&] {
        if (!run.isEmpty())
            c.insertText(run, formats[int(runLook)]);
        run.clear();
    };
    for (const NotationParagraph &p : result.paragraphs) {
        for (qsizetype i = 0; i < p.text.size(); ++i) {
            if (p.look.at(i) != runLook) {
                flush();
                runLook = p.look.at(i);
            }
            run.append(p.text.at(i));
        }
        // The paragraph break is written in the plain look, so every line ends alike.
        if (runLook != char(CharLook::Plain)) {
            flush();
            runLook = char(CharLook::Plain);
        }
        // Qt starts a new block at this character. Since it joins the plain run, consecutive plain
        // lines go in with a single insertText.
        run.append(QChar::ParagraphSeparator);
    }
    flush();
    // The last separator left the cursor in a new, empty paragraph. The diagrams go there, after
    // its format is set back to plain.
    c.setBlockCharFormat(formats[0]);
    c.setCharFormat(formats[0]);
    insertDiagrams(c, result.diagrams);
    c.endEditBlock();
}

// Writes the text in one format, without chord colour or italics, and ends every line with a
// paragraph break, so an empty paragraph closes the document.
void writeNotationText(QTextDocument &doc, const NotationResult &result)
{
    const QTextCharFormat base = notationFormat(result.notationFont, CharLook::Plain);
    QTextCursor c = clearForWriting(doc, base);
    QString text;
    for (const NotationParagraph &p : result.paragraphs) {
        text.append(p.text);
        text.append(QChar::ParagraphSeparator);
    }
    c.insertText(text, base);
    c.endEditBlock();
}

// The base format is empty because each glyph brings its own font, size and colour. With no
// diagrams the document is simply left empty.
void writeDiagramRun(QTextDocument &doc, const NotationResult &result)
{
    QTextCursor c = clearForWriting(doc, QTextCharFormat());
    insertDiagrams(c, result.diagrams);
    c.endEditBlock();
}

} // namespace kv::chords

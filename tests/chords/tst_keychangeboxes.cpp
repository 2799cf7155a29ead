// The key change on the rich-text boxes that hold the last notation and on the document.
#include "fontstep.h"
#include "keychangeboxes.h"
#include "richtextbox.h"
#include "rtf.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace kv::chords;

namespace {

struct Boxes
{
    RichTextBox text, glyphs, document;
    NotationBoxes all() { return {&text, &glyphs, &document}; }

    // As Create Chord Notation leaves them: the text in the notation font, a glyph per chord.
    void fill(const QString &notation, const QList<std::pair<QChar, int>> &diagrams)
    {
        text.setText(notation);
        text.selectAll();
        text.setSelFontName(QStringLiteral("Lucida Console"));
        text.setSelFontSize(10);
        text.setSelColor(Qt::black);
        QTextDocument run;
        QTextCursor c(&run);
        for (const auto &[glyph, font] : diagrams) {
            QTextCharFormat f;
            f.setFontFamilies({diagramFontName(font)});
            f.setFontPointSize(98);
            f.setForeground(QColor(0, 0, 255));
            c.insertText(QString(glyph), f);
        }
        glyphs.setTextRTF(QString::fromLatin1(kv::rtf::write(run)));
        document.setText(QStringLiteral("the document as the user left it"));
    }
};

// The font names of a box's characters from `from` on, one per character.
QStringList fontsFrom(RichTextBox &box, int from, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i) {
        box.setSelStart(from + i);
        box.setSelLength(1);
        out << box.SelFontName().toString();
    }
    return out;
}

QColor colourAt(RichTextBox &box, int index)
{
    box.setSelStart(index);
    box.setSelLength(1);
    return box.SelColor().value<QColor>();
}

} // namespace

class TstKeyChangeBoxes : public QObject
{
    Q_OBJECT
private slots:
    void changesAllBoxes();
    void longChordLineIsOneLine();
    void nothingToChangeLeavesEverything();
    void changesChain();
};

void TstKeyChangeBoxes::changesAllBoxes()
{
    Boxes b;
    b.fill(QStringLiteral("C    G\r\nla la la\r\n\r\nAm\r\n"), {{u'g', 9}, {u'g', 30}, {u'\u00E9', 1}});
    QString error;
    QVERIFY(ChangeKeyOfNotation(b.all(), KeyDirection::Down, Accidentals::Flats, &error));
    QVERIFY(error.isEmpty());

    QCOMPARE(b.text.Text(), QStringLiteral("B    Gb\r\nla la la\r\nAbm\r\n"));
    b.text.setSelStart(0);
    b.text.setSelLength(int(b.text.Text().size()));
    QCOMPARE(b.text.SelFontName().toString(), QStringLiteral("Lucida Console"));
    QCOMPARE(b.text.SelFontSize().toDouble(), 10.0);

    QCOMPARE(b.glyphs.Text(), QStringLiteral("gg\u00E9"));
    QCOMPARE(fontsFrom(b.glyphs, 0, 3),
             (QStringList{diagramFontName(7), diagramFontName(28), diagramFontName(33)}));

    const QString doc = b.document.Text();
    QCOMPARE(doc, QStringLiteral("B    Gb\r\nla la la\r\nAbm\r\ngg\u00E9"));
    QCOMPARE(colourAt(b.document, 0), QColor(192, 0, 0));
    QCOMPARE(colourAt(b.document, 9), QColor(Qt::black));
    QCOMPARE(colourAt(b.document, 19), QColor(192, 0, 0));
    const int glyphsAt = int(doc.indexOf(u'g'));
    QCOMPARE(fontsFrom(b.document, glyphsAt, 3), fontsFrom(b.glyphs, 0, 3));
    QCOMPARE(colourAt(b.document, glyphsAt), QColor(0, 0, 255));
    b.document.setSelStart(glyphsAt);
    b.document.setSelLength(1);
    QCOMPARE(b.document.SelFontSize().toDouble(), 98.0);
}

void TstKeyChangeBoxes::longChordLineIsOneLine()
{
    // A chord line far wider than the document box wraps on screen; it is still moved as
    // one line: nothing is cut at the wrap and nothing is moved twice.
    Boxes b;
    QString line, expected;
    for (int i = 0; i < 60; ++i) {
        line += QStringLiteral("C   G   ");
        expected += QStringLiteral("C#  G#  ");
    }
    b.fill(line.trimmed() + QStringLiteral("\r\nla\r\n"), {{u'g', 9}});
    b.document.resize(300, 400);
    b.document.show();
    QVERIFY(ChangeKeyOfNotation(b.all(), KeyDirection::Up, Accidentals::Sharps));
    QVERIFY(b.document.LineCount() > 4);
    QCOMPARE(b.document.Text(), expected.trimmed() + QStringLiteral("\r\nla\r\ng"));
    QCOMPARE(b.text.Text(), expected.trimmed() + QStringLiteral("\r\nla\r\n"));
}

void TstKeyChangeBoxes::nothingToChangeLeavesEverything()
{
    Boxes b;
    b.fill(QStringLiteral("\r\n   \r\n"), {{u'g', 9}});
    b.document.selectAll();
    b.document.setSelColor(Qt::darkGreen);
    const QString docRtf = b.document.TextRTF(), glyphRtf = b.glyphs.TextRTF();
    QString error;
    QVERIFY(!ChangeKeyOfNotation(b.all(), KeyDirection::Down, Accidentals::Sharps, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(b.document.TextRTF(), docRtf);
    QCOMPARE(b.glyphs.TextRTF(), glyphRtf);
    QCOMPARE(b.text.Text(), QStringLiteral("\r\n   \r\n"));
}

void TstKeyChangeBoxes::changesChain()
{
    // Each key change starts from what the last one left: Bb down is A, and A up with
    // sharps is A#, its diagram in the font of A#.
    Boxes b;
    b.fill(QStringLiteral("Bb\r\n"), {{u'g', 5}});
    QVERIFY(ChangeKeyOfNotation(b.all(), KeyDirection::Down, Accidentals::Flats));
    QVERIFY(ChangeKeyOfNotation(b.all(), KeyDirection::Up, Accidentals::Sharps));
    QCOMPARE(b.document.Text(), QStringLiteral("A#\r\ng"));
    QCOMPARE(fontsFrom(b.glyphs, 0, 1), QStringList{diagramFontName(3)});
}

QTEST_MAIN(TstKeyChangeBoxes)
#include "tst_keychangeboxes.moc"

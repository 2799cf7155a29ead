// The chord-diagram fonts are drawn without antialiasing in the program's own windows: in a
// rich-text box, whatever brought the text there, and on a TalvenButton. Ordinary fonts keep
// their smoothing, and making a diagram crisp is no edit of the document.

#include "diagramfonts.h"
#include "richtextbox.h"
#include "rtf.h"
#include "talvenbutton.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QSet>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {

QString dataDir()
{
    return qEnvironmentVariable("KV_DATA_DIR");
}

// How many colours the image holds: a font drawn without antialiasing leaves its
// background and its ink only, a smoothed one the greys between them as well.
int colourCount(const QImage &image)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            colours.insert(line[x]);
    }
    return int(colours.size());
}

// Two colours for a diagram font, more for an ordinary one. An ordinary font drawn with two
// colours means that this system smooths no font at all, and then nothing can be told.
void checkDrawing(const QImage &image, bool crisp)
{
    const int colours = colourCount(image);
    QVERIFY2(colours >= 2, "nothing was drawn");
    if (crisp) {
        QVERIFY2(colours == 2, qPrintable(QStringLiteral("%1 colours: the glyphs are smoothed")
                                              .arg(colours)));
    } else if (colours == 2) {
        QSKIP("This system smooths no font at all");
    }
}

// A one-paragraph RTF document in `fontEntry` (font table entry), black, at `halfPoints`.
QString rtfDocument(const QString &fontEntry, const QString &text, int halfPoints)
{
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0%1;}}{\\colortbl;\\red0\\green0\\blue0;}"
                          "\\f0\\cf1\\fs%3 %2\\par}")
        .arg(fontEntry, text)
        .arg(halfPoints);
}

// The part of the box's viewport that shows paragraph `block`.
QImage blockImage(RichTextBox &box, int block)
{
    const QTextBlock b = box.document()->findBlockByNumber(block);
    const QRect r = box.document()->documentLayout()->blockBoundingRect(b).toAlignedRect();
    const QPixmap shot = box.viewport()->grab(r.intersected(box.viewport()->rect()));
    return shot.toImage();
}

bool crispFormat(const QTextCharFormat &f)
{
    return f.hasProperty(QTextFormat::FontStyleStrategy)
        && (f.fontStyleStrategy() & QFont::NoAntialias);
}

// Whether any character of the document carries the no-antialiasing strategy.
bool anyCrisp(const QTextDocument &doc)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (crispFormat(it.fragment().charFormat()))
                return true;
    return false;
}

} // namespace

class TestDiagramSmoothing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void familyNames_data();
    void familyNames();
    void inRichTextBox_data();
    void inRichTextBox();
    void onButton_data();
    void onButton();
    void noEdit_data();
    void noEdit();
    void qtUndoSpendsNoStep_data();
    void qtUndoSpendsNoStep();
};

void TestDiagramSmoothing::initTestCase()
{
    QVERIFY2(!dataDir().isEmpty(), "KV_DATA_DIR is not set");
    QString missing;
    QCOMPARE(kv::data::loadDiagramFonts(dataDir() + QStringLiteral("/fonts"), &missing), 34);
}

void TestDiagramSmoothing::familyNames_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("diagram");

    QTest::newRow("first") << "Korvella 01" << true;
    QTest::newRow("last") << "Korvella 34" << true;
    QTest::newRow("other case") << "KORVELLA 17" << true;
    QTest::newRow("zero") << "Korvella 00" << false;
    QTest::newRow("past the last") << "Korvella 35" << false;
    QTest::newRow("one digit") << "Korvella 5" << false;
    QTest::newRow("three digits") << "Korvella 005" << false;
    QTest::newRow("no space") << "Korvella05" << false;
    QTest::newRow("trailing text") << "Korvella 05 Bold" << false;
    QTest::newRow("prefix only") << "Korvella " << false;
    QTest::newRow("text font") << "Arial" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDiagramSmoothing::familyNames()
{
    QFETCH(QString, family);
    QFETCH(bool, diagram);
    QCOMPARE(kv::data::isDiagramFontFamily(family), diagram);
    for (int n = 1; n <= 34; ++n)
        QVERIFY(kv::data::isDiagramFontFamily(kv::data::diagramFontName(n)));
}

// How the text reached the box, and which paragraph is looked at.
void TestDiagramSmoothing::inRichTextBox_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("block");
    QTest::addColumn<bool>("crisp");

    QTest::newRow("RTF, diagram font, symbol charset")
        << "rtf \\fnil\\fcharset2 " << "Korvella 05" << 30.0 << 0 << true;
    QTest::newRow("RTF, diagram font, ANSI charset")
        << "rtf \\fnil\\fcharset0 " << "Korvella 22" << 30.0 << 0 << true;
    QTest::newRow("RTF, diagram font, 98.25 pt")
        << "rtf \\fnil\\fcharset2 " << "Korvella 05" << 98.25 << 0 << true;
    QTest::newRow("RTF, family in capitals, 98.25 pt")
        << "rtf \\fnil\\fcharset2 " << "KORVELLA 09" << 98.25 << 0 << true;
    QTest::newRow("RTF, text font") << "rtf \\fswiss\\fcharset0 " << "DejaVu Sans" << 30.0 << 0
                                    << false;
    QTest::newRow("typed, diagram font, 98.25 pt") << "typed" << "Korvella 12" << 98.25 << 0
                                                   << true;
    QTest::newRow("inserted, diagram font, 98.25 pt")
        << "inserted" << "Korvella 34" << 98.25 << 0 << true;
    QTest::newRow("loaded from a file, 98.25 pt") << "file" << "Korvella 05" << 98.25 << 0 << true;
    QTest::newRow("diagram re-fonted to Arial") << "refont" << "Arial" << 98.25 << 0 << false;
    QTest::newRow("Arial run beside a diagram, the diagram")
        << "beside" << "Arial" << 98.25 << 0 << true;
    QTest::newRow("Arial run beside a diagram, the Arial run")
        << "beside" << "Arial" << 98.25 << 1 << false;
}

void TestDiagramSmoothing::inRichTextBox()
{
    QFETCH(QString, how);
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(int, block);
    QFETCH(bool, crisp);

    RichTextBox box;
    box.setBackColor(Qt::white);
    box.resize(700, 460);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QString diagram = rtfDocument(QStringLiteral("\\fnil\\fcharset2 Korvella 05"),
                                        QStringLiteral("dG"), 60);

    auto sizeAll = [&] {
        box.setSelStart(0);
        box.setSelLength(int(box.Text().size()));
        box.setSelFontSize(points);
    };
    if (how.startsWith(QLatin1String("rtf"))) {
        box.setTextRTF(rtfDocument(how.mid(4) + family, QStringLiteral("dN"), 60));
        sizeAll();
    } else if (how == QLatin1String("typed") || how == QLatin1String("inserted")) {
        box.setSelFontName(family);
        box.setSelFontSize(points);
        box.setSelColor(Qt::black);
        if (how == QLatin1String("typed")) {
            box.setFocus();
            QTest::keyClicks(&box, QStringLiteral("gs"));
        } else {
            box.setSelText(QStringLiteral("gs"));
        }
        QCOMPARE(box.Text(), QStringLiteral("gs"));
    } else if (how == QLatin1String("file")) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("diagram.rtf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rtfDocument(QStringLiteral("\\fnil\\fcharset2 ") + family, QStringLiteral("dN"),
                               196)
                       .toLatin1());
        file.close();
        QVERIFY(box.LoadFile(path));
        sizeAll();
    } else if (how == QLatin1String("refont")) {
        box.setTextRTF(diagram);
        sizeAll();
        box.setSelFontName(family);
    } else if (how == QLatin1String("beside")) {
        box.setTextRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset2 Korvella 05;}"
                                      "{\\f1\\fswiss\\fcharset0 %1;}}{\\colortbl;\\red0\\green0"
                                      "\\blue0;}\\f0\\cf1\\fs60 dG\\par\\f1 Chorus\\par}")
                           .arg(family));
        sizeAll();
    } else {
        QFAIL("unknown row");
    }
    // Neither caret nor selection in the picture.
    box.setSelStart(0);
    box.setSelLength(0);
    box.clearFocus();
    QTest::qWait(20);
    checkDrawing(blockImage(box, block), crisp);
}

// The dictionary panel's diagram buttons show a glyph of a diagram font as their caption.
void TestDiagramSmoothing::onButton_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("crisp");

    QTest::newRow("diagram glyph") << "Korvella 07" << 36.0 << "g" << true;
    QTest::newRow("diagram glyph, 98.25 pt") << "Korvella 07" << 98.25 << "g" << true;
    QTest::newRow("diagram glyph, family in capitals") << "KORVELLA 30" << 98.25 << "d" << true;
    QTest::newRow("word") << "DejaVu Sans" << 36.0 << "Fingering" << false;
}

void TestDiagramSmoothing::onButton()
{
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(QString, caption);
    QFETCH(bool, crisp);

    TalvenButton button(nullptr, QStringLiteral("GB1"));
    button.resize(240, 240);
    button.setBackColor(0x00FFFFFFu);
    QFont font(family);
    font.setPointSizeF(points);
    button.setFont(font);
    button.setCaption(caption);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    checkDrawing(button.image(), crisp);
    // The crisp drawing is the painter's business: the button's font stays as it was set.
    QVERIFY(!(button.drawingFont().styleStrategy() & QFont::NoAntialias));
}

// Making diagram runs crisp, or ordinary runs smooth again, changes formats only: the box
// raises no Change (its owner would take an undo snapshot and mark the document modified),
// and the RTF written is that of the document without it.
void TestDiagramSmoothing::noEdit_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("crisp");

    QTest::newRow("text run to a diagram font") << "Korvella 05" << true;
    QTest::newRow("diagram run to a text font") << "DejaVu Sans" << false;
}

void TestDiagramSmoothing::noEdit()
{
    QFETCH(QString, family);
    QFETCH(bool, crisp);

    RichTextBox box;
    box.setTextRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss DejaVu Sans;}{\\f1\\fnil"
                                  "\\fcharset2 Korvella 05;}}\\f0\\fs24 Verse \\f1 G\\f0  one\\par}"));
    QCOMPARE(box.Text(), QStringLiteral("Verse G one"));
    QVERIFY(anyCrisp(*box.document())); // the load was normalised
    box.document()->setModified(false);
    QSignalSpy change(&box, &RichTextBox::Change);
    QSignalSpy userEdit(&box, &RichTextBox::UserEdit);

    box.setSelStart(6);
    box.setSelLength(1);
    box.setSelFontName(family);
    QTextCursor c(box.document());
    c.setPosition(7);
    QCOMPARE(crispFormat(c.charFormat()), crisp);
    QCOMPARE(anyCrisp(*box.document()), crisp);
    QCOMPARE(change.count(), 0);
    QCOMPARE(userEdit.count(), 0);

    // The writer leaves the strategy out.
    std::unique_ptr<QTextDocument> plain(box.document()->clone());
    for (QTextBlock b = plain->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextCharFormat f = it.fragment().charFormat();
            f.clearProperty(QTextFormat::FontStyleStrategy);
            QTextCursor pc(plain.get());
            pc.setPosition(it.fragment().position());
            pc.setPosition(it.fragment().position() + it.fragment().length(),
                           QTextCursor::KeepAnchor);
            pc.setCharFormat(f);
        }
    }
    QVERIFY(!anyCrisp(*plain));
    QCOMPARE(kv::rtf::writeDocument(*box.document()), kv::rtf::writeDocument(*plain));
}

// With the document's own undo on, the normalisation joins the edit that called for it: it
// spends no undo step of its own, and one undo takes the typed diagram text away whole.
void TestDiagramSmoothing::qtUndoSpendsNoStep_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("crisp");

    QTest::newRow("text font, nothing to normalise") << "DejaVu Sans" << false;
    QTest::newRow("diagram font") << "Korvella 05" << true;
}

void TestDiagramSmoothing::qtUndoSpendsNoStep()
{
    QFETCH(QString, family);
    QFETCH(bool, crisp);

    RichTextBox box;
    box.setUndoRedoEnabled(true);
    box.setText(QStringLiteral("Intro "));
    box.setSelStart(6);
    box.setSelFontName(family);
    box.setSelText(QStringLiteral("dG"));
    QCOMPARE(anyCrisp(*box.document()), crisp);
    box.undo();
    QCOMPARE(box.Text(), QStringLiteral("Intro "));
    QVERIFY(!anyCrisp(*box.document()));
    box.redo();
    QCOMPARE(box.Text(), QStringLiteral("Intro dG"));
    QCOMPARE(anyCrisp(*box.document()), crisp);
    QVERIFY(!box.document()->isRedoAvailable());
}

QTEST_MAIN(TestDiagramSmoothing)
#include "tst_diagramsmoothing.moc"

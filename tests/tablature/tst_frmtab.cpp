// The tablature dialog on a document box of its own: the preview, where and how a block goes
// in, the one snapshot it takes, the screen widths that have no pattern, and the marker's
// survival through a file.

#include "frmtab.h"

#include "richtextbox.h"
#include "scripteddialogs.h"

#include <QComboBox>
#include <QPointer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>


namespace {

// A hyphen and the not sign, U+00AC. The preview shows the marker bare, while the inserted block
// has one blank after it.
const QString Marker = QStringLiteral("-\u00AC");

// Draws one string's bar lines: a bar first, then each run of dashes closed by another bar. Runs
// of 26 and 27 give 26 + 27 + 3 = 56 characters.
QString bar(const QList<int> &runs)
{
    QString s = QStringLiteral("|");
    for (int r : runs)
        s += QString(r, QLatin1Char('-')) + QStringLiteral("|");
    return s;
}

// The block of a one-measure guitar tablature, high E on top, on a 1280-pixel screen.
QString guitarBlock()
{
    // The trailing blank is part of the inserted text, so it counts in every position that is
    // computed from the block's size.
    QStringList lines{Marker + QLatin1Char(' ')};
    for (QChar c : QStringLiteral("EBGDAE"))
        lines << QString(c) + bar({119});
    // The lines are joined with CR LF and nothing follows the last one. Text after the insertion
    // point therefore continues right behind the underline.
    lines << QStringLiteral("Guitar Tablature") << QStringLiteral("================");
    return lines.join(QStringLiteral("\r\n"));
}

// Stands in for the program around the dialog: a document box, a service that records message
// boxes, a count of snapshots and a screen width that the test sets. The dialog reaches them
// through pointers and callbacks, so it has to go before they do.
struct Env
{
    ScriptedDialogService dialogs;
    RichTextBox doc;
    int snapshots = 0;
    // Twips at 15 to the pixel, so this is a screen 1280 pixels wide. The callback reads the field
    // when called, and a test may change it after the dialog is built.
    double screenTwips = 1280 * 15;
    // The pointer becomes null when the dialog deletes itself, as it does on Exit. The delete in
    // the destructor then does nothing instead of freeing it twice.
    QPointer<FrmTab> tab;

    Env()
    {
        tab = new FrmTab(&doc, [this] { ++snapshots; }, &dialogs, nullptr);
        tab->setScreenWidthTwips([this] { return screenTwips; });
    }
    // The body of a destructor runs before the members are destroyed, so the dialog is gone while
    // the document and the dialog service still exist.
    ~Env() { delete tab; }
};

} // namespace

// Every test builds its own Env, so no choice, text or snapshot count carries over. Most of them
// set choices and caret, call InserTab_Click directly, and then read the document, the snapshot
// count and the recorded messages.
class TestFrmTab : public QObject
{
    Q_OBJECT
private slots:
    void newDialogPreview();
    void previewFollowsChoices();
    void insertion_data();
    void insertion();
    void blockFormat();
    void centredLineStaysOutOfTheBlock();
    void widthWithoutPattern_data();
    void widthWithoutPattern();
    void markerSurvivesSaveAndReload();
    void choicesStayAfterInsertion();
    void exitUnloads();
};

void TestFrmTab::newDialogPreview()
{
    Env env;
    FrmTab &t = *env.tab;
    QCOMPARE(t.windowTitle(), QStringLiteral(" Insert Tablature"));
    QCOMPARE(t.C1->currentText(), QStringLiteral("Guitar"));
    // The index is one less than the number of measures, so 4 goes with the five runs expected
    // below.
    QCOMPARE(t.C2->currentIndex(), 4);
    QVERIFY(t.Ot1->isChecked());
    // Five runs of 10 and six bars make 56 characters, the length that the two-measure preview has
    // too.
    const QString p = bar({10, 10, 10, 10, 10});
    QCOMPARE(t.previewLines(),
             (QStringList{Marker, QStringLiteral("E") + p, QStringLiteral("B") + p,
                          QStringLiteral("G") + p, QStringLiteral("D") + p,
                          QStringLiteral("A") + p, QStringLiteral("E") + p,
                          QStringLiteral("Guitar Tablature"), QStringLiteral("================")}));
    QCOMPARE(t.InserTab->text(), QStringLiteral("Insert Tablature"));
    QCOMPARE(t.TabOut->text(), QStringLiteral("Exit"));
}

void TestFrmTab::previewFollowsChoices()
{
    Env env;
    FrmTab &t = *env.tab;
    t.C1->setCurrentIndex(1);
    const QString five = bar({10, 10, 10, 10, 10});
    // The preview keeps nine rows for every instrument. Four strings move title and underline up
    // to rows 5 and 6, and the last two rows must be cleared or they would still show the
    // guitar's.
    QCOMPARE(t.previewLines().mid(1),
             (QStringList{QStringLiteral("G") + five, QStringLiteral("D") + five,
                          QStringLiteral("A") + five, QStringLiteral("E") + five,
                          QStringLiteral("Bass Tablature"), QStringLiteral("=============="),
                          QString(), QString()}));
    // The other string order puts the lowest string on top, so the bass rows now read E A D G
    // instead of G D A E.
    t.Ot2->setChecked(true);
    t.C2->setCurrentIndex(1);
    const QString two = bar({26, 27});
    QCOMPARE(t.previewLines().mid(1, 4),
             (QStringList{QStringLiteral("E") + two, QStringLiteral("A") + two,
                          QStringLiteral("D") + two, QStringLiteral("G") + two}));
    // Changing the instrument keeps the string order and the number of measures. The rows are D G
    // B D from the top, still with two measures.
    t.C1->setCurrentIndex(2);
    QCOMPARE(t.previewLines().mid(1, 6),
             (QStringList{QStringLiteral("D") + two, QStringLiteral("G") + two,
                          QStringLiteral("B") + two, QStringLiteral("D") + two,
                          QStringLiteral("Small Guitar Tablature"),
                          QStringLiteral("======================")}));
    // Back to the guitar: rows 5 to 8 are filled again.
    t.C1->setCurrentIndex(0);
    t.Ot1->setChecked(true);
    QCOMPARE(t.previewLines().mid(5),
             (QStringList{QStringLiteral("A") + two, QStringLiteral("E") + two,
                          QStringLiteral("Guitar Tablature"), QStringLiteral("================")}));
}

void TestFrmTab::insertion_data()
{
    QTest::addColumn<QString>("text");
    // Positions count a line break as two characters, CR and LF. In the second row the empty line
    // thus starts at 4: two letters and one break.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected"); // B stands for the block
    QTest::newRow("empty document") << QString() << 0 << 0 << QStringLiteral("B");
    QTest::newRow("empty line") << QStringLiteral("Am\r\n\r\nC") << 4 << 0
                                << QStringLiteral("Am\r\nB\r\nC");
    // The line of the caret is not empty, so a break goes in before the block. The break already
    // there then separates the block from C.
    QTest::newRow("end of a line") << QStringLiteral("Am\r\nC") << 2 << 0
                                   << QStringLiteral("Am\r\nB\r\nC");
    // No break is added after the block: the rest of the line follows the underline directly.
    QTest::newRow("inside a line") << QStringLiteral("Hello") << 2 << 0
                                   << QStringLiteral("He\r\nBllo");
    // What counts is whether the line has text, not whether there is text before the caret. Even
    // at position 0 a break goes in first and leaves an empty line above the block.
    QTest::newRow("start of a line") << QStringLiteral("Hello") << 0 << 0
                                     << QStringLiteral("\r\nBHello");
    QTest::newRow("selection on a line") << QStringLiteral("Hello world") << 5 << 6
                                         << QStringLiteral("Hello\r\nB");
    // The selection covers the second CR LF and the x. It starts on an empty line, so its text is
    // replaced without a break first, and yz follows the block.
    QTest::newRow("selection from an empty line") << QStringLiteral("A\r\n\r\nxyz") << 3 << 3
                                                  << QStringLiteral("A\r\nByz");
}

void TestFrmTab::insertion()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, expected);
    Env env;
    // One measure, to match the single run of 119 dashes in guitarBlock.
    env.tab->C2->setCurrentIndex(0);
    env.doc.setText(text);
    env.doc.setSelStart(start);
    env.doc.setSelLength(length);
    QVERIFY(env.tab->InserTab_Click());
    // The replacement works on a copy, because expected is needed again below to find where the
    // block starts. The B inside the block is not replaced in turn, since replace does not search
    // the text it has put in.
    QCOMPARE(env.doc.Text(), QString(expected).replace(QStringLiteral("B"), guitarBlock()));
    // The break and the block share one snapshot.
    QCOMPARE(env.snapshots, 1);
    QVERIFY(env.dialogs.shown().isEmpty());
    // The caret ends after the block.
    const int blockEnd = expected.indexOf(QLatin1Char('B')) + guitarBlock().size();
    // For an insertion at the end of Am the block starts at 4, behind the letters and the new
    // break, so the caret must stand at 4 plus the block's size.
    QCOMPARE(env.doc.SelStart(), blockEnd);
    QCOMPARE(env.doc.SelLength(), 0);
}

void TestFrmTab::blockFormat()
{
    // The face is a setting of the dialog, and the block must follow it. Two faces show that
    // neither one is fixed in the code.
    for (const QString &face : {QStringLiteral("Lucida Console"), QStringLiteral("Courier New")}) {
        Env env;
        env.tab->setFace(face);
        env.tab->C2->setCurrentIndex(0);
        QCOMPARE(env.tab->M[0]->font().family(), face);
        QCOMPARE(env.tab->Label3->font().pointSizeF(), 8.25);
        // The caret's formatting is not the block's.
        env.doc.setText(QString());
        // Each property differs from what the block should have, so any one of them leaking from
        // the caret into the block makes a check below fail.
        env.doc.setSelFontName(QStringLiteral("Korvella 03"));
        env.doc.setSelFontSize(20);
        env.doc.setSelBold(true);
        env.doc.setSelItalic(true);
        env.doc.setSelUnderline(true);
        env.doc.setSelColor(QColor(192, 0, 0));
        QVERIFY(env.tab->InserTab_Click());
        // The document was empty, so no break went in and the block starts at 0.
        env.doc.setSelStart(0);
        env.doc.setSelLength(guitarBlock().size());
        QCOMPARE(env.doc.SelText(), guitarBlock());
        QCOMPARE(env.doc.SelFontName().toString(), face);
        // The box's own size code for 9.75 points.
        QVERIFY(qAbs(env.doc.SelFontSize().toDouble() - 9.75) <= 0.25);
        QCOMPARE(env.doc.SelBold(), QVariant(false));
        QCOMPARE(env.doc.SelItalic(), QVariant(false));
        QCOMPARE(env.doc.SelUnderline(), QVariant(false));
        // The block takes the box's own text colour from its palette, not the red set at the
        // caret.
        QCOMPARE(env.doc.SelColor().value<QColor>(), env.doc.palette().color(QPalette::Text));
    }
}

void TestFrmTab::centredLineStaysOutOfTheBlock()
{
    Env env;
    env.doc.setText(QStringLiteral("Title\r\n\r\nend"));
    env.doc.setSelStart(0);
    // Title, two breaks and end make 5 + 4 + 3 = 12 characters, so all three lines are centred.
    env.doc.setSelLength(12);
    env.doc.setSelAlignment(RichTextBox::rtfCenter);
    // Position 7 is the empty line in the middle, where the block goes in without a break of its
    // own.
    env.doc.setSelStart(7);
    QVERIFY(env.tab->InserTab_Click());
    // The caret stands right after the block, so its position gives the block's end without
    // computing a length.
    const int blockEnd = env.doc.SelStart();
    env.doc.setSelStart(7);
    env.doc.setSelLength(blockEnd - 7);
    QCOMPARE(env.doc.SelAlignment(), QVariant(int(RichTextBox::rtfLeft)));
    // The lines before and after must stay centred: the left alignment belongs to the block alone.
    env.doc.setSelStart(0);
    QCOMPARE(env.doc.SelAlignment(), QVariant(int(RichTextBox::rtfCenter)));
    env.doc.setSelStart(env.doc.Text().size());
    QCOMPARE(env.doc.SelAlignment(), QVariant(int(RichTextBox::rtfCenter)));
}

void TestFrmTab::widthWithoutPattern_data()
{
    QTest::addColumn<double>("twips");
    QTest::addColumn<QString>("shown");
    QTest::newRow("768") << 768.0 * 15 << QStringLiteral("768");
    QTest::newRow("960") << 960.0 * 15 << QStringLiteral("960");
    QTest::newRow("1000") << 1000.0 * 15 << QStringLiteral("1000");
    // The width is computed at 15 twips to the pixel whatever the screen uses: 1024 * 12 = 12288
    // twips, and 12288 / 15 = 819.2. The message has to show that figure with its fraction.
    QTest::newRow("1024 at 12 twips per pixel") << 1024.0 * 12 << QStringLiteral("819.2");
}

void TestFrmTab::widthWithoutPattern()
{
    QFETCH(double, twips);
    QFETCH(QString, shown);
    Env env;
    env.screenTwips = twips;
    // A non-empty caret line would get a line break first: it must not.
    env.doc.setText(QStringLiteral("Hello"));
    env.doc.setSelStart(2);
    env.doc.setSelLength(2);
    // The RTF holds the formatting along with the text, so comparing it also catches a change that
    // leaves the plain text alone.
    const QString rtf = env.doc.TextRTF();
    QVERIFY(!env.tab->InserTab_Click());
    QCOMPARE(env.doc.TextRTF(), rtf);
    QCOMPARE(env.doc.SelStart(), 2);
    QCOMPARE(env.doc.SelLength(), 2);
    // A refused insertion must not take a snapshot, as there is no change to go back from.
    QCOMPARE(env.snapshots, 0);
    QCOMPARE(env.dialogs.shown().size(), 1);
    const auto &msg = env.dialogs.shown().first();
    QCOMPARE(msg.icon, MsgIcon::Information);
    QCOMPARE(msg.buttons, MsgButtons::OK);
    QCOMPARE(msg.title, QStringLiteral(" Insert Tablature"));
    QCOMPARE(msg.text, QStringLiteral("No tablature was inserted: its bar lines are made for screens "
                                      "640, 800 or at least 1024 pixels wide, and this screen is %1 "
                                      "pixels wide.").arg(shown));
}

void TestFrmTab::markerSurvivesSaveAndReload()
{
    QTemporaryDir dir;
    for (const QString &face : {QStringLiteral("Lucida Console"), QStringLiteral("Courier New")}) {
        Env env;
        env.tab->setFace(face);
        env.doc.setText(QStringLiteral("Song"));
        // The caret stands at the end of a line with text, so a break goes in first and the marker
        // starts at 4 + 2 = 6. The selection further down relies on that.
        env.doc.setSelStart(4);
        QVERIFY(env.tab->InserTab_Click());
        const QString path = dir.filePath(QStringLiteral("tab.kvn"));
        QString error;
        QVERIFY2(env.doc.SaveFile(path, &error), qPrintable(error));
        RichTextBox again;
        QVERIFY2(again.LoadFile(path, &error), qPrintable(error));
        QCOMPARE(again.Text(), env.doc.Text());
        // The marker must come back with its blank and on a line of its own, right above the first
        // string.
        QVERIFY(again.Text().contains(QStringLiteral("\r\n-\u00AC \r\nE|")));
        // Through the RTF text as well, the route of a ".rtf" save.
        RichTextBox viaText;
        viaText.setTextRTF(env.doc.TextRTF());
        QCOMPARE(viaText.Text(), env.doc.Text());
        viaText.setSelStart(6);
        viaText.setSelLength(2);
        // The not sign lies outside ASCII, so it depends on how the RTF text encodes it. Face and
        // characters are both checked, since either could be lost on the way.
        QCOMPARE(viaText.SelText(), Marker);
        QCOMPARE(viaText.SelFontName().toString(), face);
    }
}

void TestFrmTab::choicesStayAfterInsertion()
{
    Env env;
    env.tab->C1->setCurrentIndex(1);
    env.tab->C2->setCurrentIndex(2);
    env.tab->Ot2->setChecked(true);
    // At 800 pixels three measures have runs of 30, 30 and 29, which with four bars make 93
    // characters.
    env.screenTwips = 800 * 15;
    QVERIFY(env.tab->InserTab_Click());
    // The caret is now at the end of the first block's underline, a line with text, so the second
    // block starts after a break.
    QVERIFY(env.tab->InserTab_Click());
    QCOMPARE(env.snapshots, 2);
    QCOMPARE(env.tab->C1->currentIndex(), 1);
    QCOMPARE(env.tab->C2->currentIndex(), 2);
    QVERIFY(env.tab->Ot2->isChecked());
    const QString row = QStringLiteral("E") + bar({30, 30, 29});
    // With the low string on top only the first row of each block starts with E, so two blocks
    // give two matches.
    QCOMPARE(env.doc.Text().count(row), 2);
    QVERIFY(env.doc.Text().startsWith(Marker + QStringLiteral(" \r\n") + row + QStringLiteral("\r\nA|")));
}

void TestFrmTab::exitUnloads()
{
    Env env;
    env.tab->show();
    QTest::mouseClick(env.tab->TabOut, Qt::LeftButton);
    // The dialog may be deleted only once control is back in the event loop, so the check repeats
    // until the pointer is null or the time runs out.
    QTRY_VERIFY(env.tab.isNull());
    QVERIFY(env.doc.Text().isEmpty());
    QCOMPARE(env.snapshots, 0);
}

QTEST_MAIN(TestFrmTab)
#include "tst_frmtab.moc"

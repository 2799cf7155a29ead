// The font and colour dialog on a document box of its own: every control on a selection and
// on the caret, the swatches and the background, following a selection (which changes
// nothing), "More Colors", and the stored notation font.

#include "frmfont.h"

#include "appfolders.h"
#include "diagramfonts.h"
#include "fontdialogengine.h"
#include "inisettings.h"
#include "richtextbox.h"
#include "scripteddialogs.h"
#include "talvenbutton.h"
#include "twipscolor.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// "Am   C" takes positions 0 to 5 and the line break 6 and 7, so "Hello" starts at 8. The
// selections (8, 5), (0, 2) and (0, 6) in the tests rest on these offsets.
const QString Song = QStringLiteral("Am   C\r\nHello song");

// One dialog with the document and services it works on. The dialog keeps pointers to doc and
// dialogs, so the destructor deletes it in its body, before those members are destroyed.
struct Env
{
    ScriptedDialogService dialogs;
    RichTextBox doc;
    // Counts calls to the host's backup callback. Tests use it to tell an edit, which takes one
    // snapshot, from mere following, which takes none.
    int snapshots = 0;
    QStringList notationFonts;
    // Becomes null by itself when the dialog is destroyed. The Exit tests wait for that, and the
    // destructor then deletes a null pointer, which does nothing.
    QPointer<frmFont> dlg;

    // caretOutsideTheLists: the caret's font and size are in neither list when the dialog
    // loads, so the lists start with no entry of their own.
    explicit Env(int scrollBarTwips = 255, int fontCount = 100, bool caretOutsideTheLists = false)
    {
        doc.setText(Song);
        if (caretOutsideTheLists) {
            // Runs before the dialog is built, so its first synchronisation already meets these
            // values. Size 3 is below the list's smallest entry, 5.
            doc.setSelStart(8);
            doc.setSelFontName(QStringLiteral("No Such Font"));
            doc.setSelFontSize(3);
        }
        frmFont::Host host;
        host.document = &doc;
        // The callbacks capture this, which holds because the dialog never outlives its Env.
        host.backup = [this] { ++snapshots; };
        host.setNotationFont = [this](const QString &f) { notationFonts << f; };
        host.scrollBarTwips = scrollBarTwips;
        host.fontCount = fontCount;
        dlg = new frmFont(host, &dialogs, nullptr);
        dlg->show();
        // The load step's synchronisation.
        QTRY_VERIFY(!dlg->Tm1->isActive());
        // Set back after loading, so that the counts in the tests start from the first action of
        // their own.
        snapshots = 0;
    }
    ~Env() { delete dlg; }

    // Sets the start before the length. A length of 0 leaves just the caret at start.
    void select(int start, int length)
    {
        doc.setSelStart(start);
        doc.setSelLength(length);
    }
    // Starts the dialog's synchronisation and runs the event loop until its timer Tm1 is idle,
    // after which the controls can be read.
    void follow()
    {
        dlg->startSync();
        QTRY_VERIFY(!dlg->Tm1->isActive());
    }
    // Finds a row by its exact text, or gives -1. Size entries need their leading space: " 24"
    // matches, "24" does not.
    int row(QListWidget *list, const QString &text) const
    {
        const auto found = list->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        return found.isEmpty() ? -1 : list->row(found.first());
    }
};

} // namespace

// Drives the real dialog through an Env built inside each test, so no document or dialog state
// passes between them. The settings file is shared, so init and cleanup clear it around each test
// and each data row.
class TestFrmFont : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void designAtLoad();
    void focusingTheListsAppliesNothing();
    void controls_data();
    void controls();
    void palette();
    void swatchesFormATidyGrid_data();
    void swatchesFormATidyGrid();
    void swatchFocusesTheDocumentOnTheCaret();
    void background();
    void moreColors_data();
    void moreColors();
    void typedSize();
    void followUniformSelection();
    void followMixedSelection();
    void followSizes_data();
    void followSizes();
    void followNotationFont();
    void ownFontSample();
    void saveDefaultFont_data();
    void saveDefaultFont();
    void exitWithoutChoice();
    void saveFailureIsReported();

private:
    // Lives as long as the test object and deletes its folder when destroyed, so the settings path
    // stays valid for the whole run.
    QTemporaryDir m_config;
};

void TestFrmFont::initTestCase()
{
    // A settings folder of this run's own, so that no other run of any suite shares it.
    QVERIFY(m_config.isValid());
    // Must come before the settings path is first asked for. The check on SettingsIni() below
    // proves that the redirection took effect before a test writes or deletes there.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    QCoreApplication::setApplicationName(QStringLiteral("Korvella"));
    QVERIFY(SettingsIni().startsWith(m_config.path()));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono"));
    kv::data::loadDiagramFonts(DataPath(QStringLiteral("fonts")));
    QVERIFY(EnsureConfigFolder());
}

void TestFrmFont::init()
{
    // With no stored choice the dialog starts on Lucida Console, which designAtLoad and the save
    // tests count on.
    QFile::remove(SettingsIni());
}

void TestFrmFont::cleanup()
{
    // saveFailureIsReported leaves a folder at this path, which QFile::remove cannot delete. The
    // second call handles the ordinary file.
    QDir(SettingsIni()).removeRecursively();
    QFile::remove(SettingsIni());
}

void TestFrmFont::designAtLoad()
{
    Env env;
    frmFont &f = *env.dlg;
    QCOMPARE(f.windowTitle(), QStringLiteral(" Fonte"));
    QCOMPARE(f.List2->count(), 196);
    QCOMPARE(f.List2->item(0)->text(), QStringLiteral(" 5"));
    QVERIFY(f.Op1->isChecked());
    // With nothing stored, Lucida Console is the default choice.
    QVERIFY(f.Option2->isChecked());
    QCOMPARE(f.Label4->text(), QStringLiteral("Abc"));
    QCOMPARE(f.previewFont().pointSizeF(), 12.0);
    // The machine's families, and the notation fonts through their stand-ins.
    QVERIFY(env.row(f.List1, QStringLiteral("Courier New")) >= 0);
    QVERIFY(env.row(f.List1, QStringLiteral("Lucida Console")) >= 0);
    QVERIFY(env.row(f.List1, QStringLiteral("DejaVu Sans")) >= 0);
    QCOMPARE(f.Command3->text(), QStringLiteral("More Colors"));
    QCOMPARE(f.Command1->text(), QStringLiteral("Save"));
    QCOMPARE(f.Command2->text(), QStringLiteral("&Exit"));
    QCOMPARE(f.Option1->text(), QStringLiteral("Use Courier New as your Default Font"));
    QCOMPARE(f.Option2->text(), QStringLiteral("Use Lucida Console as your Default Font"));
    // Loading follows the caret and changes nothing.
    QCOMPARE(env.doc.Text(), Song);
}

void TestFrmFont::focusingTheListsAppliesNothing()
{
    // Starts with no entry of the caret's own in either list. That is the risky case, because a Qt
    // item view without a current item picks one when it gains focus, and this must not count as
    // the user's choice.
    Env env(255, 100, true);
    const QString rtf = env.doc.TextRTF();
    const int fontRow = env.dlg->List1->currentRow(), sizeRow = env.dlg->List2->currentRow();
    env.dlg->activateWindow();
    for (QWidget *w : {static_cast<QWidget *>(env.dlg->List1), static_cast<QWidget *>(env.dlg->List2)}) {
        w->setFocus();
        QTRY_VERIFY(w->hasFocus());
    }
    // Gives work queued by the focus changes time to run before the checks that nothing happened.
    QTest::qWait(20);
    QCOMPARE(env.snapshots, 0);
    QCOMPARE(env.doc.TextRTF(), rtf);
    QCOMPARE(env.dlg->List1->currentRow(), fontRow);
    QCOMPARE(env.dlg->List2->currentRow(), sizeRow);
}

void TestFrmFont::controls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("selection");
    // Seven controls, each on a selection and on the bare caret, give 14 rows.
    for (const char *c : {"font", "size", "bold", "italic", "underline", "swatch", "more colors"}) {
        QTest::addRow("%s on a selection", c) << QString::fromLatin1(c) << true;
        QTest::addRow("%s on the caret", c) << QString::fromLatin1(c) << false;
    }
}

void TestFrmFont::controls()
{
    QFETCH(QString, control);
    QFETCH(bool, selection);
    Env env;
    frmFont &f = *env.dlg;
    if (selection)
        env.select(8, 5); // "Hello"
    else
        env.select(8, 0);
    const QColor blue(0, 0, 255);
    if (control == QLatin1String("font"))
        f.List1->setCurrentRow(env.row(f.List1, QStringLiteral("DejaVu Serif")));
    else if (control == QLatin1String("size"))
        f.List2->setCurrentRow(env.row(f.List2, QStringLiteral(" 24")));
    else if (control == QLatin1String("bold"))
        f.Check1->click();
    else if (control == QLatin1String("italic"))
        f.Check2->click();
    else if (control == QLatin1String("underline"))
        f.Check3->click();
    else if (control == QLatin1String("swatch"))
        f.G1_Click(22);
    else if (control == QLatin1String("more colors")) {
        // The answer must be queued before the click, because the colour dialog is asked for
        // during it.
        env.dialogs.queueColor({true, blue});
        QTest::mouseClick(f.Command3, Qt::LeftButton);
    }
    // One user action takes exactly one snapshot, whichever control was used and whether or not
    // text was selected.
    QCOMPARE(env.snapshots, 1);
    QCOMPARE(env.doc.Text(), Song);

    // What the selection has, or what the caret gives the next typed text.
    if (!selection) {
        // With no selection the format can only be seen on new text, so two letters are typed at
        // the caret and then selected. The caret must still be at 8 for them to land there.
        QCOMPARE(env.doc.SelStart(), 8);
        QTest::keyClicks(&env.doc, QStringLiteral("xy"));
        env.select(8, 2);
        QCOMPARE(env.doc.SelText(), QStringLiteral("xy"));
    }
    if (control == QLatin1String("font")) {
        QCOMPARE(env.doc.SelFontName().toString(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(f.previewFont().family(), QStringLiteral("DejaVu Serif"));
    } else if (control == QLatin1String("size")) {
        QCOMPARE(env.doc.SelFontSize().toDouble(), 24.0);
        QCOMPARE(f.T1->text(), QStringLiteral(" 24"));
        // The document gets 24 points but the preview is shown at 14, so the sample does not grow
        // with the chosen size.
        QCOMPARE(f.previewFont().pointSizeF(), 14.0);
    } else if (control == QLatin1String("bold")) {
        QCOMPARE(env.doc.SelBold(), QVariant(true));
        QVERIFY(f.previewFont().bold());
    } else if (control == QLatin1String("italic")) {
        QCOMPARE(env.doc.SelItalic(), QVariant(true));
        QVERIFY(f.previewFont().italic());
    } else if (control == QLatin1String("underline")) {
        QCOMPARE(env.doc.SelUnderline(), QVariant(true));
        QVERIFY(f.previewFont().underline());
    } else {
        QCOMPARE(env.doc.SelColor().value<QColor>(), blue); // swatch 22 is 0000FF too
        QCOMPARE(f.previewTextColor(), blue);
        QCOMPARE(f.sampleColor(), blue);
    }
    // The rest of the text keeps its formatting.
    env.select(0, 2);
    // "Am" lies before the changed text and must show no trace of the edit.
    QCOMPARE(env.doc.SelBold(), QVariant(false));
    QCOMPARE(env.doc.SelColor().value<QColor>(), env.doc.palette().color(QPalette::Text));
}

void TestFrmFont::palette()
{
    // Written as red-green-blue, the order a designer reads, while the swatches report
    // blue-green-red.
    const char *const rgb[] = {
        "FFFFFF", "FFC0C0", "FFE0C0", "FFFFC0", "C0FFC0", "C0FFFF", "C0C0FF", "FFC0FF",
        "E0E0E0", "FF8080", "FFC080", "FFFF80", "80FF80", "80FFFF", "8080FF", "FF80FF",
        "C0C0C0", "FF0000", "FF8000", "FFFF00", "00FF00", "00FFFF", "0000FF", "FF00FF",
        "808080", "C00000", "C00000", "C0C000", "00C000", "00C0C0", "0000C0", "C000C0",
        "404040", "800000", "804000", "808000", "008000", "008080", "000080", "800080"};
    Env env;
    env.select(0, 2);
    for (int i = 0; i < 40; ++i) {
        const uint v = QByteArray(rgb[i]).toUInt(nullptr, 16);
        // Swaps red and blue: swatch 17, FF0000, must report 0x0000FF from BackColor().
        const quint32 bgr = (v >> 16) | (v & 0xFF00) | ((v & 0xFF) << 16);
        QCOMPARE(env.dlg->G1[i]->BackColor(), bgr);
        QVERIFY(env.dlg->G1[i]->Caption().isEmpty());
        env.dlg->G1_Click(i);
        // The document is compared with the unswapped value v, so a colour applied without
        // converting the byte order fails here.
        QCOMPARE(env.doc.SelColor().value<QColor>(), QColor(QRgb(0xFF000000u | v)));
    }
    // Swatches 25 and 26 are both C00000, so a click that changes nothing visible still takes its
    // snapshot.
    QCOMPARE(env.snapshots, 40);
    QCOMPARE(env.dlg->G1[17]->toolTip(), QStringLiteral("Vermelho"));
    QCOMPARE(env.dlg->G1[32]->toolTip(), QStringLiteral("Preto"));
    QVERIFY(env.dlg->G1[1]->toolTip().isEmpty());
}

void TestFrmFont::swatchesFormATidyGrid_data()
{
    QTest::addColumn<int>("scrollBar");
    QTest::addColumn<int>("fonts");
    QTest::newRow("plain") << 255 << 100;
    QTest::newRow("252") << 252 << 100;
    // 400 fonts is above the 327 up to which a 240 scroll bar leaves the places unadjusted.
    QTest::newRow("240, many fonts") << 240 << 400;
}

void TestFrmFont::swatchesFormATidyGrid()
{
    QFETCH(int, scrollBar);
    QFETCH(int, fonts);
    // The dialog gets the same scroll bar and font count that place() is asked with below.
    // Otherwise the two layouts could not agree.
    Env env(scrollBar, fonts);
    const auto &pal = kv::fontdlg::SwatchPalette::instance();
    for (int i = 0; i < 40; ++i) {
        const auto place = pal.place(i, scrollBar, fonts);
        const QRect g = env.dlg->G1[i]->geometry();
        // Left, top, width and height are converted from twips one by one. Converting the right
        // edge and subtracting could differ by a pixel through rounding.
        QCOMPARE(g, QRect(TwipsToPixels(place.swatch.left()), TwipsToPixels(place.swatch.top()),
                          TwipsToPixels(place.swatch.width()), TwipsToPixels(place.swatch.height())));
        QVERIFY(env.dlg->G1[i]->isVisible());
        // Each swatch sits on its cell frame, inside the grid's area.
        const QRect kb = env.dlg->KB[i]->geometry();
        QVERIFY(kb.intersects(g));
        // A swatch reaching past its parent would be clipped, so it has to lie wholly within it.
        QVERIFY(env.dlg->G1[i]->parentWidget()->rect().contains(g));
    }
    // Columns and rows are evenly spaced.
    for (int c = 1; c < 8; ++c)
        QVERIFY(qAbs(env.dlg->KB[c]->x() - env.dlg->KB[c - 1]->x() - 21) <= 1);
    // Row steps are 280 or 290 twips, about 18.7 or 19.3 pixels at 15 twips to the pixel, so whole
    // pixels vary around 19 and one pixel of tolerance is needed. Column steps of 310 or 320 vary
    // around 21 in the same way.
    for (int r = 1; r < 5; ++r)
        QVERIFY(qAbs(env.dlg->KB[8 * r]->y() - env.dlg->KB[8 * (r - 1)]->y() - 19) <= 1);
}

void TestFrmFont::swatchFocusesTheDocumentOnTheCaret()
{
    Env env;
    // A hidden widget cannot take the keyboard focus, so the document has to be shown first. Focus
    // moves through the window system, hence the retrying comparison at the end.
    env.doc.show();
    env.dlg->activateWindow();
    env.select(3, 0);
    env.dlg->G1_Click(17);
    QTRY_COMPARE(QApplication::focusWidget(), &env.doc);
}

void TestFrmFont::background()
{
    Env env;
    env.select(0, 2);
    // Kept to show that with Op2 checked a swatch colours the background and leaves the text
    // colour alone.
    const QColor before = env.doc.SelColor().value<QColor>();
    env.dlg->Op2->click();
    QVERIFY(env.dlg->Op2->isChecked());
    env.dlg->G1_Click(17);
    QCOMPARE(env.doc.BackColor(), QColor(255, 0, 0));
    QCOMPARE(env.dlg->previewBackColor(), QColor(255, 0, 0));
    QCOMPARE(env.doc.SelColor().value<QColor>(), before);
    // Switching to the background option takes no snapshot; the swatch click takes the single one.
    QCOMPARE(env.snapshots, 1);
    // The background goes with the document.
    RichTextBox copy;
    // The colour travels inside the RTF text, so a second box that loads it must show the same
    // background.
    copy.setTextRTF(env.doc.TextRTF());
    QCOMPARE(copy.BackColor(), QColor(255, 0, 0));
}

void TestFrmFont::moreColors_data()
{
    QTest::addColumn<bool>("back");
    QTest::addColumn<bool>("accept");
    QTest::newRow("text, chosen") << false << true;
    QTest::newRow("text, cancelled") << false << false;
    QTest::newRow("back, chosen") << true << true;
    QTest::newRow("back, cancelled") << true << false;
}

void TestFrmFont::moreColors()
{
    QFETCH(bool, back);
    QFETCH(bool, accept);
    Env env;
    env.select(0, 2);
    if (back)
        env.dlg->Op2->setChecked(true);
    // Taken before the dialog opens, so that a cancelled choice can be shown to leave text,
    // background and sample untouched.
    const QString rtf = env.doc.TextRTF();
    const QColor backBefore = env.doc.BackColor();
    const QColor sampleBefore = env.dlg->sampleColor();
    const QColor teal(0, 128, 128);
    // A cancelled answer carries an invalid QColor, which must not reach the document or the
    // sample.
    env.dialogs.queueColor({accept, accept ? teal : QColor()});
    env.dlg->Command3_Click();
    QCOMPARE(env.dialogs.shown().size(), 1);
    QCOMPARE(env.dialogs.shown().first().kind, ScriptedDialogService::Kind::Color);
    if (!accept) {
        QCOMPARE(env.doc.TextRTF(), rtf);
        QCOMPARE(env.doc.BackColor(), backBefore);
        QCOMPARE(env.dlg->sampleColor(), sampleBefore);
        QCOMPARE(env.snapshots, 0);
        return;
    }
    QCOMPARE(env.snapshots, 1);
    // The sample and the preview's text take the chosen colour even when it goes to the
    // background, unlike a swatch click, which colours the preview's background.
    QCOMPARE(env.dlg->sampleColor(), teal);
    QCOMPARE(env.dlg->previewTextColor(), teal);
    if (back) {
        QCOMPARE(env.doc.BackColor(), teal);
        QVERIFY(env.doc.SelColor().value<QColor>() != teal);
    } else {
        QCOMPARE(env.doc.SelColor().value<QColor>(), teal);
        QCOMPARE(env.doc.BackColor(), backBefore);
    }
}

void TestFrmFont::typedSize()
{
    Env env;
    env.select(0, 2);
    env.dlg->T1->clear();
    QTest::keyClick(env.dlg->T1, Qt::Key_1);
    // "1" is below the smallest size, so neither clearing the box nor this first digit may apply
    // anything.
    QCOMPARE(env.snapshots, 0);
    QTest::keyClick(env.dlg->T1, Qt::Key_2);
    QCOMPARE(env.doc.SelFontSize().toDouble(), 12.0);
    QCOMPARE(env.snapshots, 1);
    // A match rewrites the box as the list entry, with its leading space.
    QCOMPARE(env.dlg->T1->text(), QStringLiteral(" 12"));
    QTest::keyClick(env.dlg->T1, Qt::Key_0);
    QCOMPARE(env.doc.SelFontSize().toDouble(), 120.0);
    QCOMPARE(env.dlg->T1->text(), QStringLiteral(" 120"));
    // The cursor must end up after the rewritten text, position 4 in " 120". Were it left
    // elsewhere, the next digit typed would land inside the number.
    QCOMPARE(env.dlg->T1->cursorPosition(), 4);
    QCOMPARE(env.snapshots, 2);
    // A size outside the list applies nothing.
    QTest::keyClick(env.dlg->T1, Qt::Key_0);
    QCOMPARE(env.doc.SelFontSize().toDouble(), 120.0);
    QCOMPARE(env.snapshots, 2);
}

void TestFrmFont::followUniformSelection()
{
    Env env;
    env.select(8, 5);
    env.doc.setSelFontName(QStringLiteral("DejaVu Sans"));
    env.doc.setSelFontSize(12);
    env.doc.setSelBold(true);
    env.doc.setSelColor(QColor(192, 0, 0));
    // Read after the formatting is set and before the dialog follows, so any difference later
    // comes from the following itself.
    const QString rtf = env.doc.TextRTF();
    env.follow();
    frmFont &f = *env.dlg;
    QVERIFY(f.Check1->isChecked());
    QVERIFY(!f.Check2->isChecked());
    QCOMPARE(f.List1->currentItem()->text(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(f.List2->currentItem()->text(), QStringLiteral(" 12"));
    QCOMPARE(f.T1->text(), QStringLiteral(" 12"));
    // L5 holds the bare number, without the leading space that the list and the box show.
    QCOMPARE(f.L5, QStringLiteral("12"));
    QCOMPARE(f.sampleColor(), QColor(192, 0, 0));
    QCOMPARE(f.previewTextColor(), QColor(192, 0, 0));
    QCOMPARE(f.previewFont().family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(f.previewFont().pointSizeF(), 12.0);
    QVERIFY(f.previewFont().bold());
    // Following applies nothing and takes no snapshot.
    QCOMPARE(env.snapshots, 0);
    QCOMPARE(env.doc.TextRTF(), rtf);
    // Reading the formatting must not disturb the user's selection either.
    QCOMPARE(env.doc.SelStart(), 8);
    QCOMPARE(env.doc.SelLength(), 5);
}

void TestFrmFont::followMixedSelection()
{
    Env env;
    frmFont &f = *env.dlg;
    // Controls showing something first.
    env.select(0, 2);
    env.doc.setSelFontName(QStringLiteral("DejaVu Serif"));
    env.doc.setSelFontSize(16);
    env.doc.setSelBold(true);
    env.doc.setSelItalic(true);
    env.doc.setSelUnderline(true);
    env.doc.setSelColor(QColor(0, 128, 0));
    env.follow();
    QVERIFY(f.Check1->isChecked() && f.Check2->isChecked() && f.Check3->isChecked());
    // Then a selection that is partly in that formatting.
    env.select(0, 5);
    const QString rtf = env.doc.TextRTF();
    env.follow();
    QVERIFY(!f.Check1->isChecked());
    QVERIFY(!f.Check2->isChecked());
    QVERIFY(!f.Check3->isChecked());
    QVERIFY(!f.previewFont().bold());
    // Mixed colours fall back to black in the sample and the preview, and mixed styles count as
    // off.
    QCOMPARE(f.sampleColor(), QColor(Qt::black));
    QCOMPARE(f.previewTextColor(), QColor(Qt::black));
    // Several sizes and fonts: their controls stay as they were.
    QCOMPARE(f.List2->currentItem()->text(), QStringLiteral(" 16"));
    QCOMPARE(f.T1->text(), QStringLiteral(" 16"));
    QCOMPARE(f.List1->currentItem()->text(), QStringLiteral("DejaVu Serif"));
    // Nothing applied: the bold part is still bold.
    QCOMPARE(env.doc.TextRTF(), rtf);
    env.select(0, 2);
    QCOMPARE(env.doc.SelBold(), QVariant(true));
    QCOMPARE(env.snapshots, 0);
    // Clicking the entry still shown applies it to the whole mixed selection.
    env.select(0, 5);
    // The entry is already current, so a click on it changes no row and Qt sends no current-row
    // signal. The dialog has to react to the click itself.
    const int row = f.List1->currentRow();
    QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {},
                      f.List1->visualItemRect(f.List1->item(row)).center());
    QCOMPARE(env.doc.SelFontName().toString(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(env.snapshots, 1);
}

void TestFrmFont::followSizes_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("entry");
    QTest::newRow("10.5 shows 10") << 10.5 << " 10";
    QTest::newRow("10.75 shows 11") << 10.75 << " 11";
    QTest::newRow("3 leaves the list") << 3.0 << " 30";
    QTest::newRow("250 leaves the list") << 250.0 << " 30";
}

void TestFrmFont::followSizes()
{
    QFETCH(double, points);
    QFETCH(QString, entry);
    Env env;
    frmFont &f = *env.dlg;
    env.select(0, 2);
    // Puts 30 in the list first. The sizes 3 and 250 have no entry, so " 30" still showing
    // afterwards proves that the list was left alone.
    env.doc.setSelFontSize(30);
    env.follow();
    env.select(8, 5);
    env.doc.setSelFontSize(points);
    env.follow();
    QCOMPARE(f.List2->currentItem()->text(), entry);
    QCOMPARE(f.T1->text(), entry);
    // The selection keeps its own size.
    QCOMPARE(env.doc.SelFontSize().toDouble(), points);
    QCOMPARE(env.snapshots, 0);
}

void TestFrmFont::followNotationFont()
{
    // Text in the notation font finds its entry, though the machine has only its stand-in.
    for (const QString &face : {QStringLiteral("Lucida Console"), QStringLiteral("Courier New")}) {
        // A fresh dialog for each face, so the second cannot pass on what the first left in the
        // list.
        Env env;
        env.select(0, 6);
        env.doc.setSelFontName(face);
        env.follow();
        QCOMPARE(env.dlg->List1->currentItem()->text(), face);
        // The preview asks for the face by its own name; QFont::family() gives the requested name,
        // not that of the substitute used to draw it.
        QCOMPARE(env.dlg->previewFont().family(), face);
    }
}

void TestFrmFont::ownFontSample()
{
    Env env;
    const int row = env.row(env.dlg->List1, QStringLiteral("Korvella 07"));
    // Without the diagram fonts the list has no such row, and the test is skipped rather than
    // failed.
    if (row < 0)
        QSKIP("the diagram fonts are not in the data folder");
    env.select(0, 2);
    env.dlg->List1->setCurrentRow(row);
    // For one of these fonts the preview shows the family's word in MS Sans Serif, while the
    // document receives the chosen font itself.
    QCOMPARE(env.dlg->Label4->text(), QStringLiteral("Korvella"));
    QCOMPARE(env.dlg->previewFont().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(env.dlg->previewFont().pointSizeF(), 12.0);
    QCOMPARE(env.doc.SelFontName().toString(), QStringLiteral("Korvella 07"));
    QCOMPARE(env.snapshots, 1);
    // Another font brings the sample text back.
    env.dlg->List1->setCurrentRow(env.row(env.dlg->List1, QStringLiteral("DejaVu Sans")));
    QCOMPARE(env.dlg->Label4->text(), QStringLiteral("Abc"));
}

void TestFrmFont::saveDefaultFont_data()
{
    QTest::addColumn<bool>("courier");
    QTest::addColumn<bool>("viaExit");
    QTest::newRow("Courier New, Save") << true << false;
    QTest::newRow("Lucida Console, Save") << false << false;
    QTest::newRow("Courier New, Exit") << true << true;
}

void TestFrmFont::saveDefaultFont()
{
    QFETCH(bool, courier);
    QFETCH(bool, viaExit);
    // Stores the Courier New choice first, so the dialog opens on it and the click on Option2 is a
    // real change. With nothing stored Option2 is already checked, and clicking it would not
    // switch anything.
    if (!courier)
        QVERIFY(WriteIni(QStringLiteral("Option"), QStringLiteral("Tela"), QStringLiteral("0")));
    Env env;
    frmFont &f = *env.dlg;
    // Turned off by hand, so that finding it enabled after the click shows that the choice enabled
    // it.
    f.Command1->setEnabled(false);
    (courier ? f.Option1 : f.Option2)->click();
    QVERIFY(f.Command1->isEnabled());
    if (viaExit)
        QTest::mouseClick(f.Command2, Qt::LeftButton);
    else
        QTest::mouseClick(f.Command1, Qt::LeftButton);
    const QString font = courier ? QStringLiteral("Courier New") : QStringLiteral("Lucida Console");
    // Save and Exit both store a pending choice and report it exactly once.
    QCOMPARE(env.dialogs.shown().size(), 1);
    const auto &msg = env.dialogs.shown().first();
    QCOMPARE(msg.text, QStringLiteral("Your New Chord Notations will be created with the Font: %1      ").arg(font));
    QCOMPARE(msg.title, QStringLiteral(" Korvella     "));
    QCOMPARE(msg.icon, MsgIcon::Information);
    QCOMPARE(msg.buttons, MsgButtons::OK);
    QCOMPARE(ReadIni(QStringLiteral("Option"), QStringLiteral("Tela")), courier ? QStringLiteral("0") : QStringLiteral("1"));
    // What the typing font and the chord worker read back.
    QCOMPARE(NotationFont(), font);
    // The host is told once, with the same font name that the settings now yield.
    QCOMPARE(env.notationFonts, QStringList{font});
    // After Exit the dialog is gone, so f must not be touched in this branch. After Save it stays
    // open with its Save button off again.
    if (viaExit) {
        QTRY_VERIFY(env.dlg.isNull()); // closed and destroyed
    } else {
        QVERIFY(!f.Command1->isEnabled());
        QVERIFY(f.isVisible());
    }
}

void TestFrmFont::exitWithoutChoice()
{
    Env env;
    // A disabled Save button means no choice is pending, so Exit has nothing to store or report.
    env.dlg->Command1->setEnabled(false);
    QTest::mouseClick(env.dlg->Command2, Qt::LeftButton);
    QVERIFY(env.dialogs.shown().isEmpty());
    QTRY_VERIFY(env.dlg.isNull());
    // init removed the settings file, so an empty value shows that leaving wrote no choice.
    QCOMPARE(ReadIni(QStringLiteral("Option"), QStringLiteral("Tela")), QString());
}

void TestFrmFont::saveFailureIsReported()
{
    // A folder where the settings file should be: the file cannot be written.
    QVERIFY(QDir().mkpath(SettingsIni()));
    Env env;
    env.dlg->Option1->click();
    QTest::mouseClick(env.dlg->Command1, Qt::LeftButton);
    QCOMPARE(env.dialogs.shown().size(), 1);
    QCOMPARE(env.dialogs.shown().first().icon, MsgIcon::Exclamation);
    QVERIFY(env.dialogs.shown().first().text.startsWith(QStringLiteral("The default font could not be saved.")));
    // A failed write must not reach the host, or the program would use a font that the settings do
    // not hold. Save stays enabled, so the choice is still pending and can be tried again.
    QVERIFY(env.notationFonts.isEmpty());
    QVERIFY(env.dlg->Command1->isEnabled());
}

// Widgets, focus and timers need a QApplication, which this macro creates before the slots run.
QTEST_MAIN(TestFrmFont)
#include "tst_frmfont.moc"

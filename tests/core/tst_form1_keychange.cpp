// The main window's key change commands, the sharps/flats choice and the fingering change
// (Ctrl+D), driven headless through the scripted dialog service.

#include "form1.h"

#include "fontstep.h"
#include "richtextbox.h"
#include "rtf.h"
#include "scripteddialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

using kv::chords::diagramFontName;

namespace {

QString S(const char *utf8) { return QString::fromUtf8(utf8); }

// One fresh main window per test, with its own settings path and dialog service. Member order
// matters: members are destroyed in reverse, so form goes first, while the dialogs it was given a
// pointer to, the scope and the directory still exist.
struct Env
{
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    ScopedDialogs scope{&dialogs};
    std::unique_ptr<Form1> form;

    Env()
    {
        // The INI path lies in the new temporary directory, so settings from one test cannot leak
        // into another.
        form = std::make_unique<Form1>(&dialogs, dir.filePath(QStringLiteral("Korvella.INI")));
        form->Form_Load();
        // Forgets whatever loading the form showed, so that messages() counts from zero.
        dialogs.clear();
    }

    // The state Create Chord Notation leaves: the notation in the document, its text and
    // its diagrams kept for the key change, the commands enabled.
    void notation(const QString &text, const QList<std::pair<QChar, int>> &diagrams)
    {
        // Rb1 holds the notation's text and Rb2 its diagrams; a key change reads from these and
        // rebuilds rtftext, which here starts with the text alone.
        Form1 &f = *form;
        f.Rb1->setText(text);
        f.Rb1->selectAll();
        f.Rb1->setSelFontName(QStringLiteral("Lucida Console"));
        f.Rb1->setSelFontSize(10);
        f.Rb1->setSelColor(Qt::black);
        // The diagrams are built in a scratch document because each glyph needs its own font: {g,
        // 9}, {g, 29} become the run "gg" with two different font names. Writing it as RTF carries
        // those formats into Rb2 in one step.
        QTextDocument run;
        QTextCursor c(&run);
        for (const auto &[glyph, font] : diagrams) {
            QTextCharFormat fmt;
            fmt.setFontFamilies({diagramFontName(font)});
            fmt.setFontPointSize(98);
            fmt.setForeground(QColor(0, 0, 255));
            c.insertText(QString(glyph), fmt);
        }
        f.Rb2->setTextRTF(QString::fromLatin1(kv::rtf::write(run)));
        f.rtftext->setText(text);
        f.Backup();
        // Cleared after the setup's own edits, so a test that later finds the flag set knows the
        // command under test set it.
        f.setModifiedFlag(false);
        f.SetKeyChangeCommands(true);
    }

    // A document holding `before`, then one glyph in `font` (at 98 points, blue), then
    // `after`; the glyph selected.
    int glyphDocument(const QString &before, QChar glyph, const QString &font, const QString &after = QString())
    {
        // The setSel calls act on the current selection only, so the glyph must be selected before
        // it is formatted; the text around it keeps the box's own font.
        RichTextBox &d = *form->rtftext;
        d.setText(before + glyph + after);
        // Positions count \r and \n separately: "C  G\r\n" puts the glyph at 6.
        const int at = int(before.size());
        d.setSelStart(at);
        d.setSelLength(1);
        d.setSelFontName(font);
        d.setSelFontSize(98);
        d.setSelColor(QColor(0, 0, 255));
        form->Backup();
        form->setModifiedFlag(false);
        dialogs.clear();
        return at;
    }

    QString selectedGlyph() const { return form->rtftext->SelText(); }
    int messages() const { return int(dialogs.shown().size()); }
};

} // namespace

// Each slot builds its own Env, so the tests share no state and can run alone or in any order. A
// slot ending in _data supplies the rows for the slot of the same name without that ending.
class TstForm1KeyChange : public QObject
{
    Q_OBJECT
private slots:
    void keyChangeDown();
    void keyChangesChain();
    void failureLeavesTheDocument();
    void spellingCommands();
    void editAfterTheNotationDisablesTheKeyChange();
    void fingeringCycles_data();
    void fingeringCycles();
    void fingeringByCtrlD();
    void fingeringMessages_data();
    void fingeringMessages();
    void fingeringAtTheStart();
    void evenFontGlyphs();
};

void TstForm1KeyChange::keyChangeDown()
{
    Env env;
    Form1 &f = *env.form;
    env.notation(QStringLiteral("C   G   Am\r\nla la la\r\n"), {{u'g', 9}, {u'g', 29}, {S("\u00E9")[0], 1}});
    const int snapshots = f.UndoLast();
    // Flats must be chosen before the key change, since the choice decides how the new chords are
    // spelled: G down a half step is expected as Gb.
    f.mnuBem_Click();
    f.mnuDwn_Click();

    // The second chord grows from G to Gb and the gap after it shrinks by one space, so Abm still
    // starts at column 8, where Am stood. The lyric line is untouched, and the diagrams follow the
    // text.
    QCOMPARE(f.rtftext->Text(), S("B   Gb  Abm\r\nla la la\r\ngg\u00E9"));
    QCOMPARE(f.Rb1->Text(), QStringLiteral("B   Gb  Abm\r\nla la la\r\n"));
    // Selects the second diagram, which began in font 29. Its glyph is still g but its font is now
    // 27: the half step shows in the font number, not in the character.
    f.Rb2->setSelStart(1);
    f.Rb2->setSelLength(1);
    QCOMPARE(f.Rb2->SelFontName().toString(), diagramFontName(27));
    // Backup2: one snapshot, ModifiedFlag set, the commands enabled again.
    QCOMPARE(f.UndoLast(), snapshots + 1);
    QVERIFY(f.ModifiedFlag());
    QVERIFY(f.KeyChangeCommandsEnabled());
    QVERIFY(f.mnuUp->isEnabled() && f.mnuSus->isEnabled() && f.mnuBem->isEnabled());
    // The helper form and the wait cursor must both be gone once the command returns.
    QVERIFY(!f.frmKorvaLoaded());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(env.messages(), 0);
}

// Each key change starts from the result the last one left in Rb1, not from the first notation.
// The full path is Bb, A, A#, then with flats A and Bb.
void TstForm1KeyChange::keyChangesChain()
{
    // Bb down is A; A up with sharps is A#, with flats Bb.
    Env env;
    Form1 &f = *env.form;
    env.notation(QStringLiteral("Bb\r\n"), {{u'g', 5}});
    f.mnuDwn_Click();
    QCOMPARE(f.Rb1->Text(), QStringLiteral("A\r\n"));
    f.mnuUp_Click();
    QCOMPARE(f.Rb1->Text(), QStringLiteral("A#\r\n"));
    f.mnuBem_Click();
    f.mnuDwn_Click();
    f.mnuUp_Click();
    // Two steps down and two up bring back the same chord, with the diagram g still after it.
    QCOMPARE(f.rtftext->Text(), QStringLiteral("Bb\r\ng"));
}

// A key change that cannot be done must report once and leave everything as it was, including the
// enabled commands, so the user can try again.
void TstForm1KeyChange::failureLeavesTheDocument()
{
    Env env;
    Form1 &f = *env.form;
    env.notation(QStringLiteral("C\r\n"), {{u'g', 9}});
    f.Rb1->setText(QString()); // nothing left to change
    // The RTF is compared, not the plain text, so a lost font or colour would show as well.
    const QString before = f.rtftext->TextRTF();
    const int snapshots = f.UndoLast();
    f.mnuDwn_Click();
    QCOMPARE(f.rtftext->TextRTF(), before);
    QCOMPARE(f.UndoLast(), snapshots);
    QVERIFY(!f.ModifiedFlag());
    QVERIFY(f.KeyChangeCommandsEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!f.frmKorvaLoaded());
    QCOMPARE(env.messages(), 1);
}

// Opt1 stands for sharps and Opt2 for flats; exactly one is set at a time. The menu texts carry
// the choice as a >> mark, in the main menu and in the toolbar button's menu alike.
void TstForm1KeyChange::spellingCommands()
{
    Env env;
    Form1 &f = *env.form;
    QVERIFY(f.Opt1 && !f.Opt2);
    // The captions are compared to the exact space: unmarked, Use Sharps has eight leading spaces
    // and Use Flats nine, while both marked forms have four after the >>.
    QCOMPARE(f.mnuSus->text(), QStringLiteral(">>    Use Sharps"));
    QCOMPARE(f.mnuBem->text(), QStringLiteral("         Use Flats"));
    const QString doc = f.rtftext->TextRTF();
    const int snapshots = f.UndoLast();
    const bool modified = f.ModifiedFlag();

    f.mnuBem_Click();
    QVERIFY(f.Opt2 && !f.Opt1);
    QCOMPARE(f.mnuSus->text(), QStringLiteral("        Use Sharps"));
    QCOMPARE(f.mnuBem->text(), QStringLiteral(">>    Use Flats"));
    QCOMPARE(f.TB_ButtonMenuItem(QStringLiteral("Sus"))->text(), QStringLiteral("        Use Sharps"));
    QCOMPARE(f.TB_ButtonMenuItem(QStringLiteral("Bem"))->text(), QStringLiteral(">>    Use Flats"));
    // Chosen again: nothing visible changes.
    f.mnuBem_Click();
    QCOMPARE(f.mnuBem->text(), QStringLiteral(">>    Use Flats"));
    QVERIFY(f.Opt2 && !f.Opt1);

    f.mnuSus_Click();
    QVERIFY(f.Opt1 && !f.Opt2);
    QCOMPARE(f.TB_ButtonMenuItem(QStringLiteral("Sus"))->text(), QStringLiteral(">>    Use Sharps"));
    QCOMPARE(f.TB_ButtonMenuItem(QStringLiteral("Bem"))->text(), QStringLiteral("         Use Flats"));
    // Neither changes the document, the history or ModifiedFlag.
    QCOMPARE(f.rtftext->TextRTF(), doc);
    QCOMPARE(f.UndoLast(), snapshots);
    QCOMPARE(f.ModifiedFlag(), modified);

    // From the toolbar button's menu the choice also takes a snapshot, and still leaves
    // ModifiedFlag and the key change commands as they are.
    env.notation(QStringLiteral("C\r\n"), {{u'g', 9}});
    // Read after notation(), which takes a snapshot itself; only the one from the toolbar click
    // may be added.
    const int before = f.UndoLast();
    f.TB_ButtonMenuClick(QStringLiteral("Bem"));
    // Sharps were in force until here, as notation() does not touch the choice, so Opt2 can only
    // come from the toolbar click.
    QVERIFY(f.Opt2);
    QCOMPARE(f.mnuBem->text(), QStringLiteral(">>    Use Flats"));
    QCOMPARE(f.UndoLast(), before + 1);
    QVERIFY(!f.ModifiedFlag());
    QVERIFY(f.KeyChangeCommandsEnabled());
}

void TstForm1KeyChange::editAfterTheNotationDisablesTheKeyChange()
{
    Env env;
    Form1 &f = *env.form;
    env.notation(QStringLiteral("C\r\n"), {{u'g', 9}});
    // A key change rewrites the document too, yet must not disable the commands; only the edit
    // below does.
    f.mnuDwn_Click();
    QVERIFY(f.KeyChangeCommandsEnabled());
    f.rtftext->setSelStart(0);
    f.rtftext->setSelText(QStringLiteral("x"));
    // Text set from code is recorded by hand here; this call is what notices the edit and turns
    // the key change off.
    f.Backup1();
    QVERIFY(!f.KeyChangeCommandsEnabled());
    // Back to the notation: still disabled until Create Chord Notation runs again.
    f.mnuEditUndo_Click();
    // The undo brings back the state after the key change, so the chord is B, not the C it began
    // with.
    QCOMPARE(f.rtftext->Text(), QStringLiteral("B\r\ng"));
    QVERIFY(!f.KeyChangeCommandsEnabled());
}

// The glyphs column lists what each press must give in turn. From g, six presses give G, h, H, j,
// J and g again, a full cycle; the row for Y checks two steps and does not return to its start.
void TstForm1KeyChange::fingeringCycles_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("font");
    QTest::addColumn<QString>("glyphs");
    QTest::newRow("g of Korvella 05") << "g" << 5 << "GhHjJg";
    QTest::newRow("a of an odd font") << "a" << 1 << S("AsS\u00B2a");
    QTest::newRow("Y of an odd font") << "Y" << 3 << S("\u00C5u");
}

void TstForm1KeyChange::fingeringCycles()
{
    QFETCH(QString, start);
    QFETCH(int, font);
    QFETCH(QString, glyphs);
    Env env;
    Form1 &f = *env.form;
    const int at = env.glyphDocument(QStringLiteral("C  G\r\n"), start[0], diagramFontName(font), QStringLiteral("x"));
    for (QChar expected : glyphs) {
        // Count and flag are taken anew before each press, so every step has to prove its own
        // snapshot and its own change.
        const int snapshots = f.UndoLast();
        f.setModifiedFlag(false);
        f.mnuChDigt_Click();
        QCOMPARE(env.selectedGlyph(), QString(expected));
        QCOMPARE(f.rtftext->SelStart(), at);
        // A new fingering is another character in the same font; size, colour and position stay
        // too, which keeps the glyph selected for the next press.
        QCOMPARE(f.rtftext->SelFontName().toString(), diagramFontName(font));
        QCOMPARE(f.rtftext->SelFontSize().toDouble(), 98.0);
        QCOMPARE(f.rtftext->SelColor().value<QColor>(), QColor(0, 0, 255));
        // Every change is kept: ModifiedFlag and a snapshot.
        QVERIFY(f.ModifiedFlag());
        QCOMPARE(f.UndoLast(), snapshots + 1);
    }
    // After the loop only the last expected glyph stands between the unchanged text before and
    // after it.
    QCOMPARE(f.rtftext->Text(), QStringLiteral("C  G\r\n") + glyphs.right(1) + u'x');
    QCOMPARE(env.messages(), 0);
}

void TstForm1KeyChange::fingeringByCtrlD()
{
    // Ctrl+D is the command, not the box's own delete, and the clipboard keeps its content.
    Env env;
    Form1 &f = *env.form;
    // The key press has to travel through the real shortcut handling, which needs an active window
    // and a focused box.
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QApplication::clipboard()->setText(QStringLiteral("the user's clipboard"));
    env.glyphDocument(QStringLiteral("ab"), u'g', diagramFontName(5), QStringLiteral("cd"));
    f.rtftext->setFocus();
    QTest::keyClick(f.rtftext, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(f.rtftext->Text(), QStringLiteral("abGcd"));
    QCOMPARE(env.selectedGlyph(), QStringLiteral("G"));
    // Pressed again without selecting anything: the first press left G selected, so this one goes
    // on to h.
    QTest::keyClick(f.rtftext, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(f.rtftext->Text(), QStringLiteral("abhcd"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("the user's clipboard"));
}

void TstForm1KeyChange::fingeringMessages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("message");
    // Compared as a whole, trailing spaces included, so it must match the form's text exactly.
    const QString select = S("Select a Chord in the Document and Type Ctlr+D          ");
    QTest::newRow("nothing selected") << "g" << 0 << 0 << diagramFontName(5) << select;
    QTest::newRow("two characters") << "gG" << 0 << 2 << diagramFontName(5) << select;
    QTest::newRow("a letter of Courier New") << "xgx" << 1 << 1 << "Courier New" << select;
    // One character in a diagram font passes the selection checks, so this row gets as far as the
    // table lookup and fails there.
    QTest::newRow("a glyph the table lacks") << "x~x" << 1 << 1 << diagramFontName(5)
                                             << S("This diagram is not in the table of fingerings, so its fingering cannot be changed.");
}

void TstForm1KeyChange::fingeringMessages()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, font);
    QFETCH(QString, message);
    Env env;
    Form1 &f = *env.form;
    f.rtftext->setText(text);
    // The font is set on the whole text first, and the selection is then narrowed to the row's
    // range.
    f.rtftext->selectAll();
    f.rtftext->setSelFontName(font);
    f.rtftext->setSelStart(start);
    f.rtftext->setSelLength(length);
    f.Backup();
    f.setModifiedFlag(false);
    const int snapshots = f.UndoLast();
    f.mnuChDigt_Click();
    // Checked before first() is used, which needs a list that is not empty.
    QCOMPARE(env.messages(), 1);
    QCOMPARE(env.dialogs.shown().first().text, message);
    QCOMPARE(env.dialogs.shown().first().title, QStringLiteral("Korvella"));
    QCOMPARE(env.dialogs.shown().first().icon, MsgIcon::Information);
    QCOMPARE(f.rtftext->Text(), text);
    QCOMPARE(f.UndoLast(), snapshots);
    QVERIFY(!f.ModifiedFlag());
    QCOMPARE(f.rtftext->SelStart(), start);
    // Only a diagram the table lacks stays selected; otherwise the selection collapses.
    QCOMPARE(f.rtftext->SelLength(), message.startsWith(u'T') ? length : 0);
}

void TstForm1KeyChange::fingeringAtTheStart()
{
    // A diagram at the document's very start: the new one is selected there, never before it.
    Env env;
    Form1 &f = *env.form;
    env.glyphDocument(QString(), u'n', diagramFontName(33));
    // This diagram has just two fingerings, so the presses alternate; the second and third work
    // only if the previous one left the glyph selected at 0.
    for (const char *expected : {"N", "n", "N"}) {
        f.mnuChDigt_Click();
        QCOMPARE(f.rtftext->SelStart(), 0);
        QCOMPARE(env.selectedGlyph(), QString::fromLatin1(expected));
    }
}

void TstForm1KeyChange::evenFontGlyphs()
{
    Env env;
    Form1 &f = *env.form;
    env.glyphDocument(QStringLiteral("x"), S("\u00C9")[0], diagramFontName(6));
    const int snapshots = f.UndoLast();
    f.mnuChDigt_Click();
    QCOMPARE(env.selectedGlyph(), S("\u00E9"));
    QCOMPARE(f.rtftext->SelFontName().toString(), diagramFontName(6));
    QCOMPARE(f.UndoLast(), snapshots + 1);

    // A third outcome besides a change and a message: for this glyph the command does nothing at
    // all, with no message, no edit and the flag still clear.
    env.glyphDocument(QStringLiteral("x"), S("\u00EE")[0], diagramFontName(6));
    const QString before = f.rtftext->TextRTF();
    f.mnuChDigt_Click();
    QCOMPARE(f.rtftext->TextRTF(), before);
    QCOMPARE(env.messages(), 0);
    QVERIFY(!f.ModifiedFlag());
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TstForm1KeyChange)
#include "tst_form1_keychange.moc"

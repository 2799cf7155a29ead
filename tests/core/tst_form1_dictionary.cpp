// The dictionary panel of the main window: Find Chord, the diagram buttons, opening and
// closing the panel and the arrangement of its search area, over the shipped chord table.

#include "form1.h"

#include "fontstep.h"
#include "recordset.h"
#include "richtextbox.h"
#include "scripteddialogs.h"
#include "talvenbutton.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {


// The title is compared exactly, so the blanks at both ends are part of it.
const QString NotFoundTitle = QStringLiteral(" Korvella Database          ");

// The window is loaded but not shown. The tests therefore ask isHidden, which tells a widget's own
// state, and those that measure positions or heights show the window themselves. As the last
// member, form is destroyed before the dialog service it was given.
struct Env
{
    QTemporaryDir dir;
    ScriptedDialogService dialogs;
    ScopedDialogs scope{&dialogs};
    std::unique_ptr<Form1> form;

    explicit Env(const QString &database = QString())
    {
        form = std::make_unique<Form1>(&dialogs, dir.filePath(QStringLiteral("Korvella.INI")));
        // A screen 1024 pixels wide.
        form->setScreenMetrics({1024, 15360, 255, 100});
        // Comes before Form_Load, so that loading already works with this path. An empty argument
        // leaves the form's own path in place.
        if (!database.isEmpty())
            form->setChordDatabasePath(database);
        form->Form_Load();
        // With a database that cannot be opened, start-up may complain as well. Clearing here
        // means that the one message in noDatabase comes from the search.
        dialogs.clear();
    }
    // Emits the button's signal directly, so neither a visible window nor a mouse is needed. The
    // search reads its input from TS1 and writes the spelling it settled on back there.
    void find(const QString &typed)
    {
        form->TS1->setText(typed);
        emit form->Command1->Click();
    }
    // Buttons are numbered from 1 and the array from 0: gb(6) is GB[5].
    TalvenButton *gb(int i) const { return form->GB[size_t(i - 1)]; }
};

} // namespace

class TstForm1Dictionary : public QObject
{
    Q_OBJECT
private slots:
    void findChord_data();
    void findChord();
    void notFoundKeepsTheDiagrams_data();
    void notFoundKeepsTheDiagrams();
    void emptyInput_data();
    void emptyInput();
    void noDatabase();
    void diagramButtonsInsert_data();
    void diagramButtonsInsert();
    void insertReplacesTheSelection();
    void sixthFingering();
    void closeAndOpen_data();
    void closeAndOpen();
    void searchArrangement();
};

// The second column is the spelling that replaces the typed one, the third the name shown in LB.
void TstForm1Dictionary::findChord_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("caption");

    QTest::newRow("house spelling") << "Am7" << "Am7" << "A minor seventh";
    QTest::newRow("rewritten minor ninth") << "A-7/9" << "Am7/9" << "A minor ninth";
    QTest::newRow("major seventh") << "Cmaj7" << "C7+" << "C major seventh";
    // B flat, D flat and F over G are the four notes of a G half-diminished seventh, so the chord
    // is found under G.
    QTest::newRow("a slash chord that is another chord") << "Bbm/G" << "Gm5b/7" << "G half-diminished seventh";
    // The spelling stays as typed, yet the search reaches the same chord as "Am7".
    QTest::newRow("lower case") << "am7" << "am7" << "A minor seventh";
    QTest::newRow("blanks around") << "   G   " << "G" << "G major";
}

void TstForm1Dictionary::findChord()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, caption);
    Env env;
    Form1 &f = *env.form;
    env.find(typed);
    QCOMPARE(f.TS1->text(), shown);
    QCOMPARE(env.dialogs.shown().size(), 0);
    QCOMPARE(f.LB->text(), caption);
    // The names in the table are in capitals, so "am7" has to stand on the record "AM7". A missing
    // field becomes an empty string and fails the comparison.
    QCOMPARE(f.AdoDel->fieldText(QStringLiteral("Fname")).value_or(QString()), shown.toUpper());
    QCOMPARE(f.GB1->Caption(), f.AdoDel->fieldText(QStringLiteral("Refum")).value_or(QString()));
    // The grid's current row is the found record.
    QCOMPARE(f.dtaDel->currentIndex().row(), f.AdoDel->position());
}

void TstForm1Dictionary::notFoundKeepsTheDiagrams_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("no such chord") << "Xyz";
    // A quote is part of the searched text, never the end of the criterion.
    QTest::newRow("a quote") << "A'7";
    // Were the quotes read as syntax, '1'='1' would be true for any record and the message would
    // not appear.
    QTest::newRow("quote and or") << "A' OR '1'='1";
}

void TstForm1Dictionary::notFoundKeepsTheDiagrams()
{
    QFETCH(QString, typed);
    Env env;
    Form1 &f = *env.form;
    // A successful search first, so there is a diagram, a name and a font that the failed one
    // could spoil.
    env.find(QStringLiteral("Am"));
    const QString caption = f.LB->text(), glyph = f.GB1->Caption(), font = f.GB1->Font()->Name();
    env.find(typed);
    QCOMPARE(env.dialogs.shown().size(), 1);
    QCOMPARE(env.dialogs.shown().first().text, QStringLiteral("Chord Not Found"));
    QCOMPARE(env.dialogs.shown().first().title, NotFoundTitle);
    QCOMPARE(env.dialogs.shown().first().icon, MsgIcon::Information);
    QCOMPARE(f.LB->text(), caption);
    QCOMPARE(f.GB1->Caption(), glyph);
    QCOMPARE(f.GB1->Font()->Name(), font);
}

void TstForm1Dictionary::emptyInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "     ";
}

void TstForm1Dictionary::emptyInput()
{
    QFETCH(QString, typed);
    Env env;
    Form1 &f = *env.form;
    const int position = f.AdoDel->position();
    env.find(typed);
    // Blanks count as no input: the field ends up empty, no message appears and the current record
    // does not move.
    QCOMPARE(f.TS1->text(), QString());
    QCOMPARE(env.dialogs.shown().size(), 0);
    QCOMPARE(f.AdoDel->position(), position);
}

void TstForm1Dictionary::noDatabase()
{
    Env env(QStringLiteral("/nonexistent/KvbDbase.db"));
    env.find(QStringLiteral("Am"));
    QCOMPARE(env.dialogs.shown().size(), 1);
    QVERIFY(env.dialogs.shown().first().text.contains(QStringLiteral("database")));
    // The typed text survives the failure, so the user need not enter it again.
    QCOMPARE(env.form->TS1->text(), QStringLiteral("Am"));
}

void TstForm1Dictionary::diagramButtonsInsert_data()
{
    QTest::addColumn<int>("button");
    for (int i = 1; i <= 6; ++i)
        QTest::newRow(qPrintable(QStringLiteral("GB%1").arg(i))) << i;
}

// Follows one click through everything it changes: the text, the font, size and colour of the new
// character, the modified flag, the snapshots and the key change commands.
void TstForm1Dictionary::diagramButtonsInsert()
{
    QFETCH(int, button);
    Env env;
    Form1 &f = *env.form;
    env.find(QStringLiteral("G")); // six fingerings
    QVERIFY(!env.gb(button)->isHidden());
    // The first character of the caption is the one that goes into the document.
    const QString glyph = env.gb(button)->Caption().left(1);
    f.rtftext->setText(QStringLiteral("ab"));
    f.rtftext->setSelStart(1);
    f.SetKeyChangeCommands(true);
    f.setModifiedFlag(false);
    const int snapshots = f.UndoLast();

    emit env.gb(button)->Click();
    // The caret stood between the two letters, so the diagram lands there and occupies position 1,
    // which is selected next to read its formatting.
    QCOMPARE(f.rtftext->Text(), u'a' + glyph + u'b');
    f.rtftext->setSelStart(1);
    f.rtftext->setSelLength(1);
    QCOMPARE(f.rtftext->SelFontName().toString(), kv::chords::diagramFontName(29));
    // Rb4's 98.25 points, to the half point that RTF can carry.
    QVERIFY(qAbs(f.rtftext->SelFontSize().toDouble() - 98.25) <= 0.25);
    QCOMPARE(f.rtftext->SelColor().value<QColor>(), QColor(0, 0, 255));
    QVERIFY(f.ModifiedFlag());
    QCOMPARE(f.UndoLast(), snapshots + 1);
    QVERIFY(!f.KeyChangeCommandsEnabled());
}

void TstForm1Dictionary::insertReplacesTheSelection()
{
    Env env;
    Form1 &f = *env.form;
    env.find(QStringLiteral("Am"));
    f.rtftext->setText(QStringLiteral("one two three"));
    // Position 4 with length 3 is "two"; the blanks on both sides have to remain.
    f.rtftext->setSelStart(4);
    f.rtftext->setSelLength(3);
    emit f.GB2->Click();
    QCOMPARE(f.rtftext->Text(), QStringLiteral("one ") + f.GB2->Caption().left(1) + QStringLiteral(" three"));
}

void TstForm1Dictionary::sixthFingering()
{
    Env env;
    Form1 &f = *env.form;
    env.find(QStringLiteral("G"));
    QCOMPARE(f.GB1->Caption(), QStringLiteral("g"));
    QVERIFY(!f.GB6->isHidden());
    QCOMPARE(f.GB6->Caption(), QStringLiteral("J"));
    // Starts from an empty box, so the text afterwards is exactly the inserted character.
    f.rtftext->setText(QString());
    emit f.GB6->Click();
    QCOMPARE(f.rtftext->Text(), QStringLiteral("J"));
    // This chord has fewer fingerings, so the sixth button left over from G has to disappear.
    env.find(QStringLiteral("Am"));
    QVERIFY(f.GB6->isHidden());
}

void TstForm1Dictionary::closeAndOpen_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("GB8") << "GB8";
    QTest::newRow("GB13") << "GB13";
    QTest::newRow("GB14") << "GB14";
}

// Three different buttons close the panel. Closing has to enable the menu item and the toolbar
// button that open it, and opening has to disable both again.
void TstForm1Dictionary::closeAndOpen()
{
    QFETCH(QString, button);
    Env env;
    Form1 &f = *env.form;
    f.show();
    // Heights are compared below, and the layout is settled only once the window is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(!f.Pct1->isHidden());
    QVERIFY(!f.mnuEditDic->isEnabled());
    const int withPanel = f.rtftext->height();

    // Looks the button up by its object name, which therefore has to match the row's text.
    emit f.findChild<TalvenButton *>(button)->Click();
    QVERIFY(f.Pct1->isHidden());
    QVERIFY(f.mnuEditDic->isEnabled());
    QVERIFY(f.TB_ButtonByKey(QStringLiteral("Dic"))->isEnabled());
    QVERIFY(f.rtftext->height() > withPanel);

    f.mnuEditDic_Click();
    QVERIFY(!f.Pct1->isHidden());
    QVERIFY(!f.mnuEditDic->isEnabled());
    QVERIFY(!f.TB_ButtonByKey(QStringLiteral("Dic"))->isEnabled());
    // The text box gained the panel's room and must give back exactly that much.
    QCOMPARE(f.rtftext->height(), withPanel);
}

// Walks through four arrangements in one window, each click starting from the state the last one
// left, so the order of the steps matters. The offsets of 1 and 10 are part of the expected
// positions: after GB15 the area is 10 away from where it stood at the start.
void TstForm1Dictionary::searchArrangement()
{
    using namespace kv::layout;
    Env env;
    Form1 &f = *env.form;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.SearchAreaLeft, SearchBesideGrid);

    emit f.GB7->Click();
    QCOMPARE(f.SearchAreaLeft, SearchOverGrid + 1);
    QVERIFY(!f.GB15->isHidden());
    QCOMPARE(f.GB13->x(), f.GB8->x());
    QCOMPARE(f.Pct3->x(), f.Pct2->x());

    emit f.GB15->Click();
    QCOMPARE(f.SearchAreaLeft, SearchBesideGrid + 10);
    QVERIFY(!f.GB7->isHidden());

    emit f.Gb9->Click();
    QCOMPARE(f.SearchAreaLeft, SearchOverGrid);
    QVERIFY(f.Gb9->isHidden());
    QVERIFY(!f.GB10->isHidden());

    // Returns to the starting position, but with the search field and its button hidden.
    emit f.GB10->Click();
    QCOMPARE(f.SearchAreaLeft, SearchBesideGrid);
    QVERIFY(f.TS1->isHidden());
    QVERIFY(f.Command1->isHidden());
    QVERIFY(f.GB10->isHidden());
}

QTEST_MAIN(TstForm1Dictionary)
#include "tst_form1_dictionary.moc"

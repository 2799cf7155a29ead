// Find and replace: the engine over a document box, and the find window around it.
#include "frmfind.h"
#include "richtextbox.h"
#include "scripteddialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Compared exactly, blanks at both ends included. It is shown when a search runs out of matches; a
// Replace All that replaced something shows the summary instead.
const QString Finished = QStringLiteral("  The Korvella Editor has finished searching the document.       ");

// A document box, the find window owned by a main window, and a count of snapshots.
struct Env
{
    // The order of the members matters. find is given the addresses of main and dialogs and the
    // pointer box, so they must be declared before it. On the way out find is destroyed before
    // main, its parent; the other way round main would delete a member object as its child.
    ScriptedDialogService dialogs;
    QWidget main;
    RichTextBox *box = new RichTextBox(&main);
    int backups = 0;
    frmFind find{&main, box, [this] { ++backups; }, &dialogs};

    explicit Env(const QString &text = QString()) { box->setText(text); }
    FindEngine &engine() { return find.engine(); }
    void set(const QString &what, const QString &with = QString(), bool word = false, bool matchCase = false)
    {
        find.Findme->setEditText(what);
        find.Replaceme->setEditText(with);
        find.ChWord->setChecked(word);
        find.ChCase->setChecked(matchCase);
    }
    QStringList messages() const
    {
        QStringList out;
        for (const auto &s : dialogs.shown())
            out << s.text;
        return out;
    }
    // Replace All to its end, events running as they do for the user.
    bool replaceAll()
    {
        // wait() counts just the signals that arrive while it waits. The run must therefore end
        // later, in the event loop; had it ended inside the click, wait() would return false after
        // 20 seconds.
        QSignalSpy done(&engine(), &FindEngine::replaceAllFinished);
        find.cmdReplaceAll_Click();
        return done.wait(20000);
    }
};

QList<int> ints(std::initializer_list<int> list) { return QList<int>(list); }

} // namespace

// The tests build a new Env for each row, and with it a new engine, so histories and search
// position do not carry over from one to the next.
class TestFind : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void buttonsFollowTheFindText_data();
    void buttonsFollowTheFindText();
    void findNext_data();
    void findNext();
    void editingTheFindTextStartsAtTheTop();
    void histories_data();
    void histories();
    void replace_data();
    void replace();
    void replaceWithNothingFound();
    void replaceAll_data();
    void replaceAll();
    void replaceAllCancelled();
    void replaceAllCancelledBeforeAMatch();
    void replaceAllNotTwice();
    void replaceAllSeesOtherEdits();
    void exitHidesAndKeepsEverything();
};

void TestFind::window()
{
    Env env;
    QCOMPARE(env.find.windowTitle(), QStringLiteral(" Find and Replace"));
    QCOMPARE(env.find.parentWidget(), &env.main);
    QVERIFY(!env.find.isModal());
    QCOMPARE(env.find.size(), QSize(466, 166));
    QCOMPARE(env.find.cmdFindNext->text(), QStringLiteral("Find Next"));
    QCOMPARE(env.find.cmdReplace->text(), QStringLiteral("Replace"));
    QCOMPARE(env.find.cmdReplaceAll->text(), QStringLiteral("Replace All"));
    QCOMPARE(env.find.cmdCancel->text(), QStringLiteral("Exit"));
    QCOMPARE(env.find.ChCase->text(), QStringLiteral("Match Case"));
    QCOMPARE(env.find.ChWord->text(), QStringLiteral("Match whole word only"));
    QCOMPARE(env.find.Label1->text(), QStringLiteral("Find what:"));
    QCOMPARE(env.find.Label2->text(), QStringLiteral("Replace with:"));
    QVERIFY(!env.find.cmdFindNext->isEnabled());
    QVERIFY(!env.find.cmdReplace->isEnabled());
    QVERIFY(!env.find.cmdReplaceAll->isEnabled());
    QVERIFY(env.find.cmdCancel->isEnabled());
}

void TestFind::buttonsFollowTheFindText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks only") << "   " << false;
    QTest::newRow("a word") << "cat" << true;
    QTest::newRow("a word in blanks") << "  a " << true;
}

void TestFind::buttonsFollowTheFindText()
{
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    Env env;
    // A first, different text makes sure that setting the row's text is a change. Without it the
    // empty row would set empty over empty, and the buttons would be off just because they started
    // so.
    env.find.Findme->setEditText(QStringLiteral("x"));
    env.find.Findme->setEditText(text);
    for (QPushButton *b : {env.find.cmdFindNext, env.find.cmdReplace, env.find.cmdReplaceAll})
        QCOMPARE(b->isEnabled(), enabled);
}

void TestFind::findNext_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("word");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QList<int>>("found");   // successive Find Next, -1: the message

    const QString cats = QStringLiteral("cat catalog cat");
    // The "cat" at 4 is part of "catalog" and is passed over; the next whole word stands at 12.
    // After the message the search begins at the top and finds 0 again.
    QTest::newRow("whole word") << cats << "cat" << true << false << ints({0, 12, -1, 0});
    QTest::newRow("any part of a word") << cats << "cat" << false << false << ints({0, 4, 12, -1, 0});
    const QString mixed = QStringLiteral("Cat cat CAT");
    QTest::newRow("case ignored") << mixed << "cat" << false << false << ints({0, 4, 8, -1});
    QTest::newRow("match case") << mixed << "cat" << false << true << ints({4, -1, 4});
    QTest::newRow("match case and whole word")
        << QStringLiteral("Cats cat CAT cat") << "cat" << true << true << ints({5, 13, -1});
    QTest::newRow("a one-letter word") << QStringLiteral("a bad a\r\na") << "a" << true << false
                                       << ints({0, 6, 9, -1});
    QTest::newRow("across lines") << QStringLiteral("Am\r\nG Am") << "Am" << false << false
                                  << ints({0, 6, -1});
    QTest::newRow("not there") << cats << "dog" << false << false << ints({-1, -1});
}

void TestFind::findNext()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(bool, word);
    QFETCH(bool, matchCase);
    QFETCH(QList<int>, found);
    Env env(text);
    env.set(what, QString(), word, matchCase);
    int messages = 0;
    for (int expected : found) {
        env.find.cmdFindNext_Click();
        if (expected < 0) {
            // A failed search shows one message and sets the start back to 0. A hit leaves it at
            // the end of the match: "cat" found at 4 gives 4 + 3 = 7.
            QCOMPARE(env.messages().size(), ++messages);
            QCOMPARE(env.messages().last(), Finished);
            QCOMPARE(env.dialogs.shown().last().title, QStringLiteral("Korvella"));
            QCOMPARE(env.engine().SearchStart, 0);
        } else {
            QCOMPARE(env.box->SelStart(), expected);
            QCOMPARE(env.box->SelLength(), int(what.size()));
            QCOMPARE(env.engine().SearchStart, expected + int(what.size()));
            QVERIFY(env.find.cmdReplace->isEnabled());
        }
    }
    QCOMPARE(env.backups, 0);
}

void TestFind::editingTheFindTextStartsAtTheTop()
{
    Env env(QStringLiteral("ab ab ab"));
    env.set(QStringLiteral("ab"));
    env.find.cmdFindNext_Click();
    env.find.cmdFindNext_Click();
    QCOMPARE(env.box->SelStart(), 3);
    // The text ends up as it was, but the edit in between has put the search start back to 0.
    // Without that the next hit would be the third "ab", at 6.
    env.find.Findme->setEditText(QStringLiteral("a"));
    env.find.Findme->setEditText(QStringLiteral("ab"));
    env.find.cmdFindNext_Click();
    QCOMPARE(env.box->SelStart(), 0);
    // Set from outside, even to the same text, it counts as an edit too.
    env.find.cmdFindNext_Click();
    // QLineEdit sends no change signal when the same text is set again, so setFindText has to
    // reset the start by other means. Otherwise this search would go on from 5 and find 6.
    env.find.setFindText(QStringLiteral("ab"));
    env.find.cmdFindNext_Click();
    QCOMPARE(env.box->SelStart(), 0);
}

void TestFind::histories_data()
{
    QTest::addColumn<QStringList>("finds");      // one Find Next each
    QTest::addColumn<QStringList>("replaces");   // one Replace each, with the last find
    QTest::addColumn<QStringList>("findHistory");
    QTest::addColumn<QStringList>("replaceHistory");

    QTest::newRow("first use order, no repeats")
        << QStringList{"cat", "dog", "cat"} << QStringList{} << QStringList{"cat", "dog"} << QStringList{};
    // Texts are compared without regard to case and the first spelling is kept, so "CAT" and "Cat"
    // add nothing to "cat".
    QTest::newRow("case of the letters alone adds nothing")
        << QStringList{"cat", "CAT", "Cat"} << QStringList{} << QStringList{"cat"} << QStringList{};
    QTest::newRow("blanks make it another text")
        << QStringList{"cat", "cat "} << QStringList{} << QStringList{"cat", "cat "} << QStringList{};
    QTest::newRow("blank replace texts are never kept")
        << QStringList{"a"} << QStringList{"", "   ", "b", "B", "c"} << QStringList{"a"}
        << QStringList{"b", "c"};
}

void TestFind::histories()
{
    QFETCH(QStringList, finds);
    QFETCH(QStringList, replaces);
    QFETCH(QStringList, findHistory);
    QFETCH(QStringList, replaceHistory);
    Env env(QStringLiteral("a cat and a dog"));
    for (const QString &f : finds) {
        env.find.Findme->setEditText(f);
        env.find.cmdFindNext_Click();
    }
    for (const QString &r : replaces) {
        env.find.Replaceme->setEditText(r);
        env.find.cmdReplace_Click();
    }
    QCOMPARE(env.engine().findHistory(), findHistory);
    QCOMPARE(env.engine().replaceHistory(), replaceHistory);
    QStringList listed;
    for (int i = 0; i < env.find.Findme->count(); ++i)
        listed << env.find.Findme->itemText(i);
    QCOMPARE(listed, findHistory);
    QCOMPARE(env.find.Replaceme->count(), int(replaceHistory.size()));
}

void TestFind::replace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QStringList>("after");   // the text after each Replace

    // The last two texts of a row are equal: the final press finds no further match and shows the
    // message.
    QTest::newRow("shorter replacement skips no match")
        << QStringLiteral("aa aa aa") << "aa" << "a"
        << QStringList{"a aa aa", "a a aa", "a a a", "a a a"};
    QTest::newRow("longer replacement never finds itself")
        << QStringLiteral("a a") << "a" << "aa" << QStringList{"aa a", "aa aa", "aa aa"};
    // Replacing the b at 1 gives "abb b", with the new text at 1 and 2. The search goes on from 3
    // and takes the b at 4; going back to 1 would make the first word grow again.
    QTest::newRow("text grown into a match is not searched again")
        << QStringLiteral("ab b") << "b" << "bb" << QStringList{"abb b", "abb bb", "abb bb"};
    QTest::newRow("empty replacement")
        << QStringLiteral("x-y-z") << "-" << "" << QStringList{"xy-z", "xyz", "xyz"};
}

// Replace goes on after the replacement it just made.
void TestFind::replace()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, with);
    QFETCH(QStringList, after);
    Env env(text);
    env.set(what, with);
    int presses = 0;
    for (const QString &expected : after) {
        env.find.cmdReplace_Click();
        QCOMPARE(env.box->Text(), expected);
        QCOMPARE(env.backups, ++presses); // a snapshot every time
    }
    QCOMPARE(env.messages().value(0), Finished);
}

void TestFind::replaceWithNothingFound()
{
    Env env(QStringLiteral("Am G C"));
    env.set(QStringLiteral("Dm"), QStringLiteral("F"));
    env.find.cmdReplace_Click();
    QCOMPARE(env.box->Text(), QStringLiteral("Am G C"));
    QCOMPARE(env.messages(), QStringList{Finished});
    QCOMPARE(env.backups, 1);

    // Whatever is selected is replaced, match or not.
    env.box->setSelStart(3);
    // Offset 3 is the G. "Dm" is still nowhere in the text, so the replacement comes from the
    // selection alone, and no second message is added.
    env.box->setSelLength(1);
    env.find.cmdReplace_Click();
    QCOMPARE(env.box->Text(), QStringLiteral("Am F C"));
    QCOMPARE(env.messages().size(), 1);
    QCOMPARE(env.backups, 2);
}

void TestFind::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("with");
    QTest::addColumn<bool>("word");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("count");

    // The inserted text is not searched again: each of the three a's becomes "aa" and the run ends
    // at six. Searching it would find a new match after each replacement, without end.
    QTest::newRow("aaa to aaaaaa") << "aaa" << "a" << "aa" << false << false << "aaaaaa" << 3;
    QTest::newRow("ab three times to nothing") << "ababab" << "ab" << "" << false << false << "" << 3;
    QTest::newRow("exactly one") << "Am G C" << "G" << "Em" << false << false << "Am Em C" << 1;
    QTest::newRow("shorter") << "aa aa\r\naa" << "aa" << "a" << false << false << "a a\r\na" << 3;
    QTest::newRow("longer holding the text") << "a b a" << "a" << "aXa" << false << false
                                             << "aXa b aXa" << 2;
    QTest::newRow("whole words only") << "cat catalog cat" << "cat" << "dog" << true << false
                                      << "dog catalog dog" << 2;
    QTest::newRow("match case") << "Am am AM" << "am" << "Dm" << false << true << "Am Dm AM" << 1;
    QTest::newRow("case ignored") << "Am am AM" << "am" << "Dm" << false << false << "Dm Dm Dm" << 3;
    QTest::newRow("no match") << "Am G" << "F" << "C" << false << false << "Am G" << 0;
}

void TestFind::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, with);
    QFETCH(bool, word);
    QFETCH(bool, matchCase);
    QFETCH(QString, after);
    QFETCH(int, count);
    Env env(text);
    env.set(what, with, word, matchCase);
    QVERIFY(env.replaceAll());
    QCOMPARE(env.box->Text(), after);
    QCOMPARE(env.box->SelStart(), 0);
    QCOMPARE(env.box->SelLength(), 0);
    QCOMPARE(env.engine().SearchStart, 0);
    QVERIFY(!env.engine().ReplaceAllBusy);
    // A run takes one snapshot for all its replacements and none if nothing matched, while Replace
    // takes one per press, even if it changes nothing.
    QCOMPARE(env.backups, count > 0 ? 1 : 0);
    if (count == 0)
        QCOMPARE(env.messages(), QStringList{Finished});
    else
        QCOMPARE(env.messages(), QStringList{FindEngine::summary(count)});
    // Comparing with summary() shows just that the engine uses it. The rows with 3 and 1 also
    // check the wording, once for the plural and once for the singular.
    if (count == 3)
        QCOMPARE(env.messages().last(), QStringLiteral("  The Korvella Editor has finished searching "
                                                       "the document       \r\n  and 3 items were replaced.  "));
    if (count == 1)
        QVERIFY(env.messages().last().endsWith(QLatin1String("  and 1 item was replaced.  ")));
}

// Exit during a run stops it after the replacement in hand; what was replaced stays.
void TestFind::replaceAllCancelled()
{
    QString line = QStringLiteral("a b a b a b a b a b a b a b a b\r\n");
    // Eight a's per line make 8 * 4000 = 32000 matches, so that the run is still going when Exit
    // is clicked. The text has no x of its own, so counting them later gives the number of
    // replacements.
    Env env(line.repeated(4000));
    env.find.show();
    env.set(QStringLiteral("a"), QStringLiteral("x"), true);
    QSignalSpy done(&env.engine(), &FindEngine::replaceAllFinished);
    env.find.cmdReplaceAll_Click();
    QVERIFY(env.engine().ReplaceAllBusy);
    // Runs events until the first replacement shows up. Clicking Exit sooner would be the case of
    // replaceAllCancelledBeforeAMatch.
    QTRY_VERIFY(env.box->document()->toPlainText().startsWith(QLatin1Char('x')));
    env.find.cmdCancel_Click();
    // The click drops the busy flag and sets the request at once; the run itself ends later, in
    // the event loop, and sends its signal then. By that time the request is cleared again.
    QVERIFY(!env.engine().ReplaceAllBusy);
    QVERIFY(env.engine().CancelRequested);
    QVERIFY(done.wait(5000));
    const int n = done.first().first().toInt();
    QVERIFY(n > 0 && n < 32000);
    QCOMPARE(int(env.box->Text().count(QLatin1Char('x'))), n);
    QCOMPARE(env.backups, 1);
    QCOMPARE(env.messages(), QStringList{FindEngine::summary(n)});
    // Exit clicked during a run stops the run but leaves the window open; it hides the window when
    // no run is going on.
    QVERIFY(env.find.isVisible());
    QVERIFY(!env.engine().CancelRequested);
}

void TestFind::replaceAllCancelledBeforeAMatch()
{
    Env env(QStringLiteral("a a a"));
    env.set(QStringLiteral("a"), QStringLiteral("b"));
    QSignalSpy done(&env.engine(), &FindEngine::replaceAllFinished);
    env.find.cmdReplaceAll_Click();
    // No events run between the two clicks, so the request is in place before anything is
    // replaced. Such a run still sends its signal but shows no message and takes no snapshot,
    // unlike a run without a match, which shows Finished.
    env.find.cmdCancel_Click(); // before the run's first pass
    QVERIFY(done.wait(5000));
    QCOMPARE(env.box->Text(), QStringLiteral("a a a"));
    QCOMPARE(env.messages(), QStringList{});
    QCOMPARE(env.backups, 0);
}

// A second Replace All while one runs does nothing; the first replaces once each match.
void TestFind::replaceAllNotTwice()
{
    Env env(QStringLiteral("a a\r\n").repeated(2000));
    // The replacement holds the find text, so a second run over the result would show: an "a"
    // would end as "aaaa".
    env.set(QStringLiteral("a"), QStringLiteral("aa"));
    QSignalSpy done(&env.engine(), &FindEngine::replaceAllFinished);
    env.find.cmdReplaceAll_Click();
    QVERIFY(env.engine().running());
    // A direct start is refused with false while a run is on, and a second click is ignored too.
    // That leaves one finish signal, one snapshot and 2 * 2000 = 4000 replacements.
    QVERIFY(!env.engine().startReplaceAll(QStringLiteral("a"), QStringLiteral("aa"), 0));
    env.find.cmdReplaceAll_Click();
    QVERIFY(done.wait(20000));
    QCOMPARE(done.size(), 1);
    QCOMPARE(env.box->Text(), QStringLiteral("aa aa\r\n").repeated(2000));
    QCOMPARE(env.backups, 1);
    QCOMPARE(env.messages(), QStringList{FindEngine::summary(4000)});
}

// The document changed by someone else between two passes: the run goes on from the text
// as it now is.
void TestFind::replaceAllSeesOtherEdits()
{
    Env env(QStringLiteral("a a\r\n").repeated(3000));
    env.set(QStringLiteral("a"), QStringLiteral("b"));
    QSignalSpy done(&env.engine(), &FindEngine::replaceAllFinished);
    env.find.cmdReplaceAll_Click();
    env.box->setSelStart(0);
    // Adds three matches and shifts the old ones by 7 characters, the break counted as two. A run
    // that worked from positions noted at the start would hit the wrong places.
    env.box->setSelText(QStringLiteral("a a a\r\n"));
    QVERIFY(done.wait(20000));
    // The replacement holds no a, so one still in the text is a match the run missed.
    QVERIFY(!env.box->Text().contains(QLatin1Char('a')));
}

void TestFind::exitHidesAndKeepsEverything()
{
    Env env(QStringLiteral("cat"));
    env.find.show();
    env.set(QStringLiteral("cat"), QStringLiteral("dog"), true, true);
    env.find.cmdFindNext_Click();
    env.find.cmdCancel_Click();
    QVERIFY(!env.find.isVisible());
    env.find.show();
    // close() may return false if the window turns the event into hiding itself, so either result
    // is accepted here; the next line asks for what matters.
    QVERIFY(env.find.close() == false || !env.find.isVisible());
    QVERIFY(!env.find.isVisible()); // the close box hides it too
    env.find.show();
    // The same window object is shown again, so the fields, check boxes and history must be as
    // they were left.
    QCOMPARE(env.find.Findme->currentText(), QStringLiteral("cat"));
    QCOMPARE(env.find.Replaceme->currentText(), QStringLiteral("dog"));
    QVERIFY(env.find.ChWord->isChecked());
    QVERIFY(env.find.ChCase->isChecked());
    QCOMPARE(env.engine().findHistory(), QStringList{QStringLiteral("cat")});
}

QTEST_MAIN(TestFind)
#include "tst_find.moc"

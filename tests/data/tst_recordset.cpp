// The recordset over SQLite: read-only opening, rowid order, the moves, the forward search
// with EOF/BOF, fields by name, and the moved signal.
#include "recordset.h"
#include "recordsetmodel.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using kv::platform::Recordset;

namespace {

// Checks a forward-moving recordset against small SQLite files that the tests write themselves.
// The usual path is open(), setRecordSource() with this select, then refresh(), which reads the
// rows and makes the first one current; moves, finds and field reads work from there. Positions
// run from -1 (BOF) through the rows to the row count (EOF), and an empty or failed recordset is
// at both ends at once. The expected positions rest on the five rows that makeDatabase() inserts,
// so changing those rows or the column order here changes the expectations throughout.
const QString Source = QStringLiteral(
    "Select Fname, Course, Mname, Refum, Refdois, Reftres, Refquatro, refcinco from Borrower");

// Writes a small chord table; rows are inserted out of rowid order on purpose.
QString makeDatabase(const QTemporaryDir &dir, const QString &name, bool empty = false)
{
    const QString path = dir.filePath(name);
    {
        // A connection of its own name keeps this writer apart from whatever connection the
        // recordset opens. The inner block ends the life of db before removeDatabase(), since Qt
        // warns about a connection that is still in use when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(path);
        if (!db.open())
            return QString();
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE Borrower (Fname TEXT, Course TEXT, Mname TEXT, Refum TEXT, "
                              "Refdois TEXT, Reftres TEXT, Refquatro TEXT, refcinco TEXT)"));
        // An index on the key gives SQLite another order in which it could visit the rows;
        // rowidOrder() expects rowid order all the same.
        q.exec(QStringLiteral("CREATE INDEX BorrowerFname ON Borrower (Fname)"));
        if (!empty) {
            q.prepare(QStringLiteral("INSERT INTO Borrower (rowid, Fname, Course, Mname, Refum, Refdois, "
                                     "Reftres, Refquatro, refcinco) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            // By rowid the keys are A, AM, C7, A, X'Y, so a row's position is its rowid minus 1.
            // The set holds the special cases on purpose: the key A twice, at positions 0 and 3, a
            // NULL Mname at position 1, and a quote inside the last key.
            const QList<QVariantList> rows{
                {3, "C7", "C seventh", "09", "v", "V", "b", "B", "§"},
                {1, "A", "A major", "01", "a", "A", "s", "S", "²"},
                {2, "AM", "A minor", QVariant(), "é", "É", "í", "Í", "§"},
                {4, "A", "A major again", "01", "g", "G", "h", "H", "j"},
                {5, "X'Y", "a quote in the key", "05", "n", "N", "§", "§", "§"},
            };
            for (const QVariantList &r : rows) {
                // The nine values go to the nine placeholders in order, with the rowid first; an
                // empty QVariant is stored as NULL.
                for (const QVariant &v : r)
                    q.addBindValue(v);
                q.exec();
            }
        }
        // Lets go of the statement first, because an active query would keep the connection busy
        // while it closes.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    return path;
}

} // namespace

// Tests share only the folder and the chord database in it; each one makes its own Recordset.
// Tests that damage a file work on a copy or a new file, because m_db must keep its five rows for
// the tests that follow.
class TstRecordset : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void openFailures_data();
    void openFailures();
    void damagedDatabase_data();
    void damagedDatabase();
    void findAfterTheFileFails();
    void rowidOrder();
    void moves_data();
    void moves();
    void find_data();
    void find();
    void fields();
    void emptyTable();
    void readOnly();
    void notOpened();
    void gridModel();
    void otherRecordSource();

private:
    QTemporaryDir m_dir;
    QString m_db;
};

// Qt Test runs this once before the other tests, and skips them all if it fails.
void TstRecordset::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_db = makeDatabase(m_dir, QStringLiteral("chords.db"));
    QVERIFY(!m_db.isEmpty());
}

void TstRecordset::openFailures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content"); // written first unless empty
    // An empty content means that no file is written. SQLite would by default create a missing
    // database, so a refusal here also shows that opening does not do that.
    QTest::newRow("missing file") << QStringLiteral("none.db") << QByteArray();
    // SQLite does not look at the contents when it opens a file, only at the first access, so the
    // failure expected here means that open() itself goes further than that.
    QTest::newRow("not a database") << QStringLiteral("text.db") << QByteArray(4096, 'x');
    QTest::newRow("a folder") << QStringLiteral("folder.db") << QByteArray("dir");
}

void TstRecordset::openFailures()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    const QString path = m_dir.filePath(file);
    // The content "dir" is a marker, not data: it makes a folder at the path instead of a file.
    if (content == "dir") {
        QDir().mkpath(path);
    } else if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    Recordset rs;
    QVERIFY(!rs.open(path));
    QVERIFY(!rs.isOpen());
    QVERIFY(rs.errorString().contains(path));
    // Everything after a failed open is harmless.
    rs.setRecordSource(Source);
    QVERIFY(!rs.refresh());
    QVERIFY(rs.isEof() && rs.isBof());
    QVERIFY(!rs.findFname(QStringLiteral("A")));
    // Starts as true so that a field() that failed without touching the flag would be caught.
    bool ok = true;
    rs.field(QStringLiteral("Fname"), &ok);
    QVERIFY(!ok);
}

void TstRecordset::damagedDatabase_data()
{
    // Files that SQLite may open but that hold no readable chord table.
    QTest::addColumn<QString>("damage");
    // SQLite takes a file of zero bytes for a valid database without tables, so here the failure
    // may come only when refresh() looks for Borrower.
    QTest::newRow("empty file") << "empty";
    QTest::newRow("no chord table") << "other table";
    QTest::newRow("cut after the first page") << "truncate";
    QTest::newRow("schema page overwritten") << "overwrite";
}

void TstRecordset::damagedDatabase()
{
    QFETCH(QString, damage);
    // The row's name becomes part of the file name, with spaces made hyphens: "empty file" gives
    // damaged-empty-file.db. Each row thus has its own file.
    const QString path = m_dir.filePath(QStringLiteral("damaged-%1.db").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    if (damage == QLatin1String("empty")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (damage == QLatin1String("other table")) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Lender (Fname TEXT)")));
            q = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    } else {
        QFile good(m_db);
        QVERIFY(good.open(QIODevice::ReadOnly));
        QByteArray d = good.readAll();
        // Makes sure that the cut at 4096 bytes really takes something away; the first page holds
        // the schema, while the rows of the table lie in later pages.
        QVERIFY(d.size() > 4096);
        if (damage == QLatin1String("truncate"))
            d.truncate(4096);
        else
            d.replace(100, 4096 - 100, QByteArray(4096 - 100, '\x5a'));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(d);
    }
    Recordset rs;
    QSignalSpy moved(&rs, &Recordset::moved);
    bool readable = rs.open(path);
    // Damage may show at open() or only at refresh(), and both are accepted. What counts is that
    // the two together do not succeed; the path is demanded in the message only when open() is the
    // one that fails.
    if (readable) {
        rs.setRecordSource(Source);
        readable = rs.refresh();
    } else {
        QVERIFY(rs.errorString().contains(path));
    }
    // A clear error, an empty recordset, and nothing to find.
    QVERIFY(!readable);
    QVERIFY(!rs.errorString().isEmpty());
    QCOMPARE(rs.recordCount(), 0);
    QVERIFY(rs.isEof() && rs.isBof());
    QVERIFY(!rs.findFname(QStringLiteral("A")));
    QVERIFY(!rs.fieldText(QStringLiteral("Fname")).has_value());
}

void TstRecordset::findAfterTheFileFails()
{
    // The rows read stay the recordset's; a file damaged after the refresh does not turn a
    // chord that is there into one that is not.
    const QString path = m_dir.filePath(QStringLiteral("fails-later.db"));
    // QFile::copy() does not overwrite, so a leftover copy would make it fail.
    QFile::remove(path);
    QVERIFY(QFile::copy(m_db, path));
    Recordset rs;
    QVERIFY(rs.open(path));
    rs.setRecordSource(Source);
    QVERIFY(rs.refresh());
    {
        QFile f(path);
        // ReadWrite keeps the old length, where WriteOnly alone would cut the file to nothing
        // first. Every byte is then replaced while the recordset is still open, and the end of the
        // block flushes and closes the file before the finds.
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        f.write(QByteArray(int(size), 'x'));
    }
    QVERIFY(rs.findFname(QStringLiteral("C7")));
    QCOMPARE(rs.position(), 2);
    // Moves from position 2 to 3, which is itself an A, so the next find stays there. C7 now lies
    // behind, and the last find runs to EOF.
    QVERIFY(rs.moveNext());
    QVERIFY(rs.findFname(QStringLiteral("A")));
    QCOMPARE(rs.position(), 3);
    QVERIFY(!rs.findFname(QStringLiteral("C7")));
    QVERIFY(rs.isEof() && !rs.isBof());
}

void TstRecordset::rowidOrder()
{
    Recordset rs;
    QVERIFY2(rs.open(m_db), qPrintable(rs.errorString()));
    rs.setRecordSource(Source);
    QVERIFY(rs.refresh());
    QCOMPARE(rs.recordCount(), 5);
    QStringList keys;
    // Reading by row and column does not move the recordset: the position is still 0 at the end of
    // the test.
    for (int i = 0; i < rs.recordCount(); ++i)
        keys << rs.value(i, 0).toString();
    QCOMPARE(keys, (QStringList{"A", "AM", "C7", "A", "X'Y"}));
    QCOMPARE(rs.columns(), (QStringList{"Fname", "Course", "Mname", "Refum", "Refdois", "Reftres",
                                        "Refquatro", "refcinco"}));
    QCOMPARE(rs.position(), 0);
}

void TstRecordset::moves_data()
{
    // A script of moves from a fresh refresh; after each: position, EOF, BOF.
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("eof");
    QTest::addColumn<bool>("bof");
    QTest::newRow("refresh") << QStringList{} << 0 << false << false;
    QTest::newRow("next") << QStringList{"next"} << 1 << false << false;
    QTest::newRow("last") << QStringList{"last"} << 4 << false << false;
    // With five rows the last position is 4, and one step further is 5, the EOF position. Going
    // back one step from there lands on the last row again.
    QTest::newRow("past the last") << QStringList{"last", "next"} << 5 << true << false;
    QTest::newRow("next past the end stays") << QStringList{"last", "next", "next"} << 5 << true << false;
    QTest::newRow("before the first") << QStringList{"prev"} << -1 << false << true;
    QTest::newRow("prev before the first stays") << QStringList{"prev", "prev"} << -1 << false << true;
    QTest::newRow("first after the end") << QStringList{"last", "next", "first"} << 0 << false << false;
    QTest::newRow("back from the end") << QStringList{"last", "next", "prev"} << 4 << false << false;
}

void TstRecordset::moves()
{
    QFETCH(QStringList, script);
    QFETCH(int, position);
    QFETCH(bool, eof);
    QFETCH(bool, bof);
    Recordset rs;
    QVERIFY(rs.open(m_db));
    rs.setRecordSource(Source);
    QSignalSpy moved(&rs, &Recordset::moved);
    QVERIFY(rs.refresh());
    QCOMPARE(moved.count(), 1);
    // Starts at 1 for the signal of refresh(). For "last, next, next" the count goes to 2 and 3
    // and stays there, since the third move begins at EOF.
    int expectedMoves = 1;
    for (const QString &m : script) {
        // Read before the move, because whether the move can have an effect depends on where it
        // starts.
        const bool hadEof = rs.isEof(), hadBof = rs.isBof();
        if (m == QLatin1String("next"))
            rs.moveNext();
        else if (m == QLatin1String("prev"))
            rs.movePrevious();
        else if (m == QLatin1String("first"))
            rs.moveFirst();
        else if (m == QLatin1String("last"))
            rs.moveLast();
        // A move that cannot leave EOF or BOF does not move, and tells no one.
        const bool stuck = (m == QLatin1String("next") && hadEof) || (m == QLatin1String("prev") && hadBof);
        if (!stuck)
            ++expectedMoves;
    }
    QCOMPARE(rs.position(), position);
    QCOMPARE(rs.isEof(), eof);
    QCOMPARE(rs.isBof(), bof);
    QCOMPARE(moved.count(), expectedMoves);
    QCOMPARE(rs.hasCurrent(), !eof && !bof);
}

void TstRecordset::find_data()
{
    QTest::addColumn<int>("start");   // row made current first; 5 = past the end
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("found");   // -1: not found
    QTest::newRow("from the first") << 0 << "Fname" << "C7" << 2;
    QTest::newRow("current record itself") << 1 << "Fname" << "AM" << 1;
    // The search begins at the current record and only goes forward: from position 1 it passes AM
    // and C7 and stops at the second A, position 3, never seeing the one at 0.
    QTest::newRow("forward only: next duplicate") << 1 << "Fname" << "A" << 3;
    QTest::newRow("first of duplicates") << 0 << "Fname" << "A" << 0;
    QTest::newRow("behind the current: not found") << 3 << "Fname" << "C7" << -1;
    QTest::newRow("case matters") << 0 << "Fname" << "am" << -1;
    QTest::newRow("a quote is part of the value") << 0 << "Fname" << "X'Y" << 4;
    // As part of an SQL condition this text would hold for every row and the find would stop at
    // position 0. Compared as a plain value it equals no key.
    QTest::newRow("a quote cannot end the value") << 0 << "Fname" << "A' OR '1'='1" << -1;
    QTest::newRow("column name in other case") << 0 << "fNAME" << "C7" << 2;
    QTest::newRow("another column") << 0 << "Course" << "A major again" << 3;
    QTest::newRow("unknown column") << 0 << "Nothing" << "A" << -1;
    QTest::newRow("column name is no way in") << 0 << "Fname = Fname OR Fname" << "A" << -1;
    QTest::newRow("from past the end") << 5 << "Fname" << "A" << -1;
    QTest::newRow("empty value") << 0 << "Fname" << "" << -1;
}

void TstRecordset::find()
{
    QFETCH(int, start);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(int, found);
    Recordset rs;
    QVERIFY(rs.open(m_db));
    rs.setRecordSource(Source);
    QVERIFY(rs.refresh());
    // Start 5 is no row, so it is reached by stepping off the last one.
    if (start >= rs.recordCount()) {
        rs.moveLast();
        rs.moveNext();
    } else {
        QVERIFY(rs.moveTo(start));
    }
    // Attached only after the start row is set, so that the moves made to get there are not
    // counted.
    QSignalSpy moved(&rs, &Recordset::moved);
    QCOMPARE(rs.find(column, value), found >= 0);
    // One signal comes whether or not the value is found, and even when the search starts at EOF.
    // This differs from moveNext(), which is silent there.
    QCOMPARE(moved.count(), 1);
    if (found >= 0) {
        QCOMPARE(rs.position(), found);
        QVERIFY(rs.hasCurrent());
    } else {
        QVERIFY(rs.isEof());
        QVERIFY(!rs.isBof());
        bool ok = true;
        rs.field(QStringLiteral("Fname"), &ok);
        QVERIFY(!ok);
    }
    // Each lookup starts over from a refresh, as the callers do.
    QVERIFY(rs.refresh());
    QCOMPARE(rs.position(), 0);
}

void TstRecordset::fields()
{
    Recordset rs;
    QVERIFY(rs.open(m_db));
    rs.setRecordSource(Source);
    QVERIFY(rs.refresh());
    // value_or() turns a missing value into an empty string, so the comparison fails with a
    // readable message.
    QCOMPARE(rs.fieldText(QStringLiteral("Fname")).value_or(QString()), QStringLiteral("A"));
    // The last glyph column is read as "Refcinco" although it is named "refcinco".
    QCOMPARE(rs.fieldText(QStringLiteral("Refcinco")).value_or(QString()), QStringLiteral("²"));
    QCOMPARE(rs.fieldText(QStringLiteral("course")).value_or(QString()), QStringLiteral("A major"));
    QVERIFY(!rs.fieldText(QStringLiteral("Nothing")).has_value());
    rs.moveNext();
    // A NULL value is no text.
    bool ok = false;
    // A NULL in a known column leaves ok true with a null value, while fieldText() gives nothing
    // both for NULL and for an unknown column. Only field() tells the two apart.
    QVERIFY(rs.field(QStringLiteral("Mname"), &ok).isNull());
    QVERIFY(ok);
    QVERIFY(!rs.fieldText(QStringLiteral("Mname")).has_value());
    QCOMPARE(rs.fieldText(QStringLiteral("Refum")).value_or(QString()), QStringLiteral("é"));
}

void TstRecordset::emptyTable()
{
    const QString path = makeDatabase(m_dir, QStringLiteral("empty.db"), true);
    Recordset rs;
    QVERIFY(rs.open(path));
    rs.setRecordSource(Source);
    QSignalSpy moved(&rs, &Recordset::moved);
    // No rows is a success, unlike a missing table: refresh() returns true, and it is the moves
    // and finds that return false.
    QVERIFY(rs.refresh());
    QCOMPARE(rs.recordCount(), 0);
    QVERIFY(rs.isEof() && rs.isBof());
    QVERIFY(!rs.moveFirst());
    QVERIFY(!rs.moveNext());
    QVERIFY(!rs.findFname(QStringLiteral("A")));
    QVERIFY(rs.isEof() && rs.isBof());
    QVERIFY(!rs.fieldText(QStringLiteral("Fname")).has_value());
    QVERIFY(moved.count() >= 1);
}

void TstRecordset::readOnly()
{
    Recordset rs;
    QVERIFY(rs.open(m_db));
    // A record source that tries to write is refused by the read-only connection.
    rs.setRecordSource(QStringLiteral("DELETE FROM Borrower"));
    QVERIFY(!rs.refresh());
    rs.setRecordSource(Source);
    QVERIFY(rs.refresh());
    // Five rows show both that nothing was deleted and that a refused refresh does not keep the
    // next one from working.
    QCOMPARE(rs.recordCount(), 5);
}

void TstRecordset::notOpened()
{
    Recordset rs;
    rs.setRecordSource(Source);
    QVERIFY(!rs.refresh());
    QVERIFY(!rs.errorString().isEmpty());
    QVERIFY(rs.isEof() && rs.isBof());
    QVERIFY(!rs.moveLast());
}

void TstRecordset::gridModel()
{
    Recordset rs;
    QVERIFY(rs.open(m_db));
    rs.setRecordSource(Source);
    // Each pair gives a field name and its heading. The lower-case "course" must still reach the
    // Course column, and the model is made before the first refresh, so it starts with no rows.
    kv::platform::RecordsetModel model(&rs, {{QStringLiteral("Fname"), QStringLiteral("Chords")},
                                             {QStringLiteral("course"), QStringLiteral("Course")}});
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(rs.refresh());
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Chords"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Course"));
    QCOMPARE(model.data(model.index(2, 0)).toString(), QStringLiteral("C7"));
    QCOMPARE(model.data(model.index(3, 1)).toString(), QStringLiteral("A major again"));
    // Row 9 is past the five rows and must give an invalid value.
    QVERIFY(!model.data(model.index(9, 0)).isValid());
    // The grid follows the recordset when it closes, and to another database.
    rs.close();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(reset.count(), 2);
    // The record source was set once at the start and outlives close() and open(), so refresh()
    // alone brings the rows back.
    QVERIFY(rs.open(m_db));
    QVERIFY(rs.refresh());
    QCOMPARE(model.rowCount(), 5);
    QVERIFY(rs.open(makeDatabase(m_dir, QStringLiteral("empty2.db"), true)));
    // Opening another database drops the old rows at once, before any refresh.
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(rs.refresh());
    QCOMPARE(model.rowCount(), 0);
}

void TstRecordset::otherRecordSource()
{
    // A query other than a plain read of one table keeps its own order; finds still work.
    Recordset rs;
    QVERIFY(rs.open(m_db));
    // Descending order gives X'Y, C7, AM, A, A, which puts the two A records at positions 3 and 4.
    rs.setRecordSource(QStringLiteral("select Fname, Course from Borrower order by Fname desc"));
    QVERIFY(rs.refresh());
    QCOMPARE(rs.recordCount(), 5);
    QCOMPARE(rs.fieldText(QStringLiteral("Fname")).value_or(QString()), QStringLiteral("X'Y"));
    QVERIFY(rs.findFname(QStringLiteral("A")));
    QCOMPARE(rs.position(), 3);
    QVERIFY(rs.moveNext());
    QVERIFY(rs.findFname(QStringLiteral("A")));
    QCOMPARE(rs.position(), 4);
    // The step off the last row returns false although it does move, to EOF. The find after it
    // does not wrap round to the start.
    QVERIFY(rs.moveNext() == false && rs.isEof());
    QVERIFY(!rs.findFname(QStringLiteral("A")));
    QVERIFY(!rs.fieldText(QStringLiteral("Refum")).has_value());
}

// Qt's SQL drivers are plugins and need an application object, but no window system.
QTEST_GUILESS_MAIN(TstRecordset)
#include "tst_recordset.moc"

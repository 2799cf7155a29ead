// Writes the chord database from the chord catalogue: table Borrower, every column text, one
// row per chord in catalogue order, with a unique index on Fname. Fname is the chord's name in
// the house spelling, as our normaliser writes it, in upper case.
//
//     kv_make_chorddb catalogue.tsv KvbDbase.db
//
// Fails (exit code 1, nothing written) when a name is not already in the house spelling (the
// diagram fonts print the names as the catalogue gives them), when two chords share a key, or
// when a field is empty.

#include "normaliser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

namespace {

// Returns the exit code, so that a caller can report and leave main in one statement.
int fail(const QString &message)
{
    std::fprintf(stderr, "kv_make_chorddb: %s\n", qPrintable(message));
    return 1;
}

} // namespace

// Reads and checks the whole catalogue before the database is touched, so a faulty line leaves an
// existing output as it was. The rows then go into a temporary file, which takes the output's name
// only after the commit.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return fail(QStringLiteral("usage: kv_make_chorddb catalogue.tsv out.db"));

    QFile in(args[1]);
    // Text mode turns CR LF into LF, so the last field of a line does not keep a CR.
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read %1").arg(args[1]));
    const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return fail(QStringLiteral("empty catalogue"));

    struct Row { QString fname, course, mname; QStringList glyphs; };
    QVector<Row> rows;
    QSet<QString> keys;
    // Row 0 is skipped as the heading. Empty lines are already gone, so the number in a message
    // counts the lines with content, heading included.
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(QLatin1Char('\t'));
        // Name, course, mname and five glyphs make eight fields. Further ones are ignored.
        if (f.size() < 8)
            return fail(QStringLiteral("line %1: too few fields").arg(i + 1));
        const QString name = f[0];
        const QString house = kv::chords::normaliseOnce(name).trimmed();
        // The name must come out unchanged from both normalising functions. Only their results are
        // trimmed, so a name with blanks around it is refused too.
        if (house != name || kv::chords::normaliseNotation(name).trimmed() != name)
            return fail(QStringLiteral("line %1: \"%2\" is not in the house spelling (it becomes \"%3\")")
                            .arg(i + 1).arg(name, house));
        Row r{house.toUpper(), f[1], f[2], f.mid(3, 5)};
        // Keys are in upper case, so two names that differ only in case collide. Finding that here
        // gives a line number, which an error from the unique index would not.
        if (keys.contains(r.fname))
            return fail(QStringLiteral("line %1: chord key %2 twice").arg(i + 1).arg(r.fname));
        keys.insert(r.fname);
        for (const QString &v : QStringList{r.fname, r.course, r.mname} + r.glyphs)
            if (v.isEmpty())
                return fail(QStringLiteral("line %1: empty field").arg(i + 1));
        rows << r;
    }

    const QString outPath = args[2];
    QDir().mkpath(QFileInfo(outPath).absolutePath());
    const QString tmpPath = outPath + QStringLiteral(".tmp");
    // A file left from an earlier run would already contain the table, and CREATE TABLE would
    // fail.
    QFile::remove(tmpPath);
    bool ok = true;
    QString error;
    {
        // The inner block ends the life of db and q before removeDatabase is called. Qt warns that
        // a connection is still in use when such objects are left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("out"));
        db.setDatabaseName(tmpPath);
        if (!db.open())
            return fail(db.lastError().text());
        QSqlQuery q(db);
        const QStringList schema{
            QStringLiteral("CREATE TABLE Borrower (Fname TEXT NOT NULL, Course TEXT NOT NULL, "
                           "Mname TEXT NOT NULL, Refum TEXT NOT NULL, Refdois TEXT NOT NULL, "
                           "Reftres TEXT NOT NULL, Refquatro TEXT NOT NULL, refcinco TEXT NOT NULL)"),
            QStringLiteral("CREATE UNIQUE INDEX BorrowerFname ON Borrower (Fname)"),
        };
        for (const QString &s : schema)
            if (ok && !q.exec(s)) {
                ok = false;
                error = q.lastError().text();
            }
        // One transaction for all rows spares SQLite a commit for each insert.
        if (ok)
            db.transaction();
        if (ok && !q.prepare(QStringLiteral("INSERT INTO Borrower (Fname, Course, Mname, Refum, Refdois, "
                                            "Reftres, Refquatro, refcinco) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"))) {
            ok = false;
            error = q.lastError().text();
        }
        for (const Row &r : rows) {
            if (!ok)
                break;
            // Values are bound by position, so their order must follow the column list: three
            // fields and then five glyphs for the eight placeholders.
            q.addBindValue(r.fname);
            q.addBindValue(r.course);
            q.addBindValue(r.mname);
            for (const QString &g : r.glyphs)
                q.addBindValue(g);
            if (!q.exec()) {
                ok = false;
                error = q.lastError().text();
            }
        }
        if (ok && !db.commit()) {
            ok = false;
            error = db.lastError().text();
        }
        // Replacing the query releases its prepared statement, which would otherwise still be open
        // when the connection closes.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("out"));
    if (!ok) {
        QFile::remove(tmpPath);
        return fail(error);
    }
    // QFile::rename does not overwrite an existing file, so the old output has to go first.
    QFile::remove(outPath);
    if (!QFile::rename(tmpPath, outPath))
        return fail(QStringLiteral("cannot write %1").arg(outPath));
    return 0;
}

/*
 * Reads the result of one query from a read-only SQLite file into memory and moves a cursor over
 * the copied rows. The order of use is open, setRecordSource, refresh, then the moves, find and
 * the field readers; opening alone loads no rows. The cursor runs from -1, before the first row,
 * to the row count, past the last one. Listeners learn of new contents through refreshed and of
 * cursor steps through moved. Searches go back to the file where they can and otherwise scan the
 * copied rows.
 */
#include "recordset.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace kv::platform {

namespace {

QString newConnectionName()
{
    // Qt keeps connections in one registry by name, and adding a name twice replaces the earlier
    // connection, so each object needs a name of its own.
    static QAtomicInt counter;
    return QStringLiteral("kv_recordset_%1").arg(counter.fetchAndAddRelaxed(1));
}

QString quotedIdentifier(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace

Recordset::Recordset(QObject *parent) : QObject(parent), m_connection(newConnectionName()) {}

Recordset::~Recordset()
{
    // Uses release() rather than close(), so no signal goes out from an object that is being
    // destroyed.
    release();
}

bool Recordset::fail(const QString &message)
{
    m_error = message;
    return false;
}

bool Recordset::open(const QString &databasePath)
{
    // The earlier database is let go first, so a failed open leaves the object closed and empty,
    // not on the old file. The record source survives and can be refreshed against the new file.
    close();
    m_error.clear();
    const QFileInfo info(databasePath);
    if (!info.exists() || !info.isFile())
        return fail(QStringLiteral("The chord database \"%1\" was not found.").arg(databasePath));
    if (!info.isReadable())
        return fail(QStringLiteral("The chord database \"%1\" cannot be read.").arg(databasePath));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(databasePath);
        if (!db.open()) {
            const QString why = db.lastError().text();
            // removeDatabase expects that no handle or query still uses the connection, so the
            // error text is copied first and the handle is emptied before the name is removed.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            return fail(QStringLiteral("The chord database \"%1\" cannot be opened: %2")
                            .arg(databasePath, why));
        }
        // SQLite opens any file lazily; reading the schema tells a database from other files.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("PRAGMA schema_version"))) {
            const QString why = probe.lastError().text();
            probe = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            return fail(QStringLiteral("The chord database \"%1\" cannot be read: %2")
                            .arg(databasePath, why));
        }
    }
    m_path = databasePath;
    return true;
}

void Recordset::close()
{
    // Noted before the rows go, while the signal waits until after, so that listeners find the set
    // already empty.
    const bool hadRows = !m_rows.isEmpty();
    release();
    if (hadRows)
        emit refreshed();
}

void Recordset::release()
{
    m_rows.clear();
    m_rowids.clear();
    m_columns.clear();
    m_table.clear();
    m_pos = -1;
    if (QSqlDatabase::contains(m_connection)) {
        {
            // The inner block ends the handle's life before removeDatabase runs. The false
            // argument keeps the lookup from opening the connection again.
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_path.clear();
}

bool Recordset::isOpen() const
{
    return QSqlDatabase::contains(m_connection)
        && QSqlDatabase::database(m_connection, false).isOpen();
}

void Recordset::setRecordSource(const QString &sql)
{
    m_source = sql;
}

bool Recordset::refresh()
{
    m_rows.clear();
    m_rowids.clear();
    m_columns.clear();
    m_table.clear();
    m_pos = -1;
    m_error.clear();
    bool ok = false;
    if (!isOpen()) {
        fail(QStringLiteral("The chord database is not open."));
    } else {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // "select <columns> from <table>" is read in rowid order, with the rowid beside it
        // for the searches.
        static const QRegularExpression simple(
            QStringLiteral("^\\s*select\\s+(.+?)\\s+from\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*;?\\s*$"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        // "select a, b from t" becomes SELECT rowid, a, b FROM "t" ORDER BY rowid. A source with a
        // WHERE or ORDER BY clause after the table does not match and runs as written.
        const QRegularExpressionMatch m = simple.match(m_source);
        bool withRowid = false;
        if (m.hasMatch()) {
            const QString sql = QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                                    .arg(m.captured(1), quotedIdentifier(m.captured(2)));
            withRowid = q.exec(sql);
            if (withRowid)
                m_table = m.captured(2);
        }
        if (!withRowid) {
            // The rewritten query can fail where the source itself is valid, as with "select
            // distinct a from t" or a table without rowids. The source then runs unchanged, and
            // m_table stays empty, which makes find() scan the rows in memory.
            q = QSqlQuery(db);
            q.setForwardOnly(true);
            ok = q.exec(m_source);
        } else {
            ok = true;
        }
        if (!ok) {
            fail(QStringLiteral("The chord database cannot be read: %1").arg(q.lastError().text()));
        } else {
            const QSqlRecord rec = q.record();
            const int first = withRowid ? 1 : 0;
            for (int i = first; i < rec.count(); ++i)
                m_columns << rec.fieldName(i);
            while (q.next()) {
                QVector<QVariant> row;
                row.reserve(m_columns.size());
                for (int i = first; i < rec.count(); ++i)
                    row << q.value(i);
                m_rows << row;
                // These must rise from row to row, because find() does a binary search in them.
                // Without real rowids the row's own position, 0, 1, 2, fills the place.
                m_rowids << (withRowid ? q.value(0).toLongLong() : qint64(m_rowids.size()));
            }
            // next() returns false both at the end and on an error, so the error decides. A partly
            // read result is dropped rather than shown as complete.
            if (q.lastError().isValid()) {
                ok = false;
                fail(QStringLiteral("The chord database cannot be read: %1").arg(q.lastError().text()));
                m_rows.clear();
                m_rowids.clear();
            }
        }
    }
    m_pos = m_rows.isEmpty() ? -1 : 0;
    // Both signals go out after a failure too, so listeners clear what they showed.
    emit refreshed();
    emit moved();
    return ok;
}

bool Recordset::moveTo(int index)
{
    if (index < 0 || index >= m_rows.size())
        return false;
    m_pos = index;
    emit moved();
    return true;
}

bool Recordset::moveFirst()
{
    if (m_rows.isEmpty()) {
        m_pos = -1;
        emit moved();
        return false;
    }
    return moveTo(0);
}

bool Recordset::moveLast()
{
    if (m_rows.isEmpty()) {
        m_pos = -1;
        emit moved();
        return false;
    }
    return moveTo(int(m_rows.size()) - 1);
}

bool Recordset::moveNext()
{
    if (isEof())
        return false;
    // From the last of 3 rows the cursor goes from 2 to 3: moved is emitted, yet the result is
    // false because no row is there. A further call changes nothing and stays silent.
    ++m_pos;
    emit moved();
    return !isEof();
}

bool Recordset::movePrevious()
{
    if (m_pos < 0)
        return false;
    --m_pos;
    emit moved();
    return m_pos >= 0;
}

bool Recordset::find(const QString &column, const QString &value)
{
    const int col = columnIndex(column);
    int found = -1;
    if (col >= 0 && !isEof() && !m_rows.isEmpty()) {
        // The search includes the current row and never wraps round. To find the next match, move
        // on by one first; to search everything, go to the first row.
        const int start = std::max(m_pos, 0);
        // The index finds the row; should the file fail under us, the rows already read are
        // searched instead, so that a failing read is never taken for a missing chord.
        bool searched = false;
        if (!m_table.isEmpty() && isOpen()) {
            QSqlQuery q(QSqlDatabase::database(m_connection, false));
            q.setForwardOnly(true);
            q.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ? AND rowid >= ? ORDER BY rowid LIMIT 1")
                          .arg(quotedIdentifier(m_table), quotedIdentifier(m_columns.at(col))));
            q.addBindValue(value);
            q.addBindValue(m_rowids.at(start));
            if (q.exec()) {
                searched = !q.lastError().isValid();
                if (q.next()) {
                    const qint64 rowid = q.value(0).toLongLong();
                    // Turns the rowid into a row position: with rowids 2, 5, 9 and a start at 5, a
                    // hit on 9 gives position 2. A rowid that was not read by refresh() sends the
                    // search to the rows in memory.
                    const auto it = std::lower_bound(m_rowids.cbegin() + start, m_rowids.cend(), rowid);
                    if (it != m_rowids.cend() && *it == rowid)
                        found = int(it - m_rowids.cbegin());
                    else
                        searched = false;
                } else if (q.lastError().isValid()) {
                    searched = false;
                }
            }
        }
        if (!searched) {
            found = -1;
            for (int i = start; i < m_rows.size(); ++i) {
                const QVariant &v = m_rows.at(i).at(col);
                if (!v.isNull() && v.toString() == value) {
                    found = i;
                    break;
                }
            }
        }
    }
    // A miss leaves the cursor past the end, so another find() also fails until the cursor is
    // moved back.
    m_pos = found >= 0 ? found : int(m_rows.size());
    emit moved();
    return found >= 0;
}

bool Recordset::isEof() const
{
    return m_rows.isEmpty() || m_pos >= m_rows.size();
}

bool Recordset::isBof() const
{
    return m_rows.isEmpty() || m_pos < 0;
}

int Recordset::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::field(const QString &name, bool *ok) const
{
    const int col = columnIndex(name);
    const bool have = col >= 0 && hasCurrent();
    if (ok)
        *ok = have;
    return have ? m_rows.at(m_pos).at(col) : QVariant();
}

std::optional<QString> Recordset::fieldText(const QString &name) const
{
    bool ok = false;
    const QVariant v = field(name, &ok);
    // A missing column, no current row and a database null all give nullopt, while an empty text
    // comes back as a value.
    if (!ok || v.isNull())
        return std::nullopt;
    return v.toString();
}

QVariant Recordset::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return QVariant();
    return m_rows.at(row).at(column);
}

} // namespace kv::platform

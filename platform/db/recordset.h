#pragma once
// A recordset over an SQLite database opened read-only: the rows of one query, a current
// record that moves first, next, previous and last, a forward search by one column, the
// end-of-file and beginning-of-file states, fields by name, and a signal after every move.
//
// Rows are read in a fixed order: a record source of the form "select <columns> from <table>"
// is read in the table's rowid order. Values are always bound as parameters, never pasted
// into a statement.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

namespace kv::platform {

// The chord database inside the data folder.
inline const QString ChordDatabaseFile = QStringLiteral("Dbase/KvbDbase.db");

class Recordset : public QObject
{
    Q_OBJECT
public:
    explicit Recordset(QObject *parent = nullptr);
    ~Recordset() override;

    // Opens the database file read-only; false, with errorString(), when the file is missing,
    // cannot be read or is no SQLite database. Closes an earlier one first.
    bool open(const QString &databasePath);
    // Closes the database; the recordset is then empty (a view showing it is told).
    void close();
    bool isOpen() const;
    QString databasePath() const { return m_path; }

    // The query whose rows the recordset holds. Takes effect with the next refresh().
    void setRecordSource(const QString &sql);
    QString recordSource() const { return m_source; }

    // Runs the record source again; the first row becomes current. Emits moved().
    // False, with errorString(), when the database is not open or the query fails; the
    // recordset is then empty.
    bool refresh();

    // Moves of the current record; each emits moved(). False when there is no row to move to
    // (the recordset then stands before its first or past its last row).
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();

    // Searches forward from the current record (included) for the first row whose `column`
    // equals `value` exactly. Found: that row becomes current. Not found: the recordset stands
    // past its last row (EOF true, BOF false). Emits moved() either way. A column that the
    // record source does not hold finds nothing.
    bool find(const QString &column, const QString &value);
    // find() on column "Fname".
    bool findFname(const QString &value) { return find(QStringLiteral("Fname"), value); }

    bool isEof() const;
    bool isBof() const;
    bool hasCurrent() const { return !isEof() && !isBof(); }
    int recordCount() const { return int(m_rows.size()); }
    // Index of the current row (0 based); -1 before the first, recordCount() past the last.
    int position() const { return m_pos; }
    // Makes row `index` current (the grid's moves). False, and no move, when out of range.
    bool moveTo(int index);

    // The record source's column names, as the query returns them.
    QStringList columns() const { return m_columns; }
    // Index of a column, compared without regard to case; -1 when absent.
    int columnIndex(const QString &name) const;

    // The current record's value of a column (name compared without regard to case).
    // *ok is false when there is no current record or no such column.
    QVariant field(const QString &name, bool *ok = nullptr) const;
    // The same as text; nullopt when there is no current record, no such column, or the
    // value is NULL.
    std::optional<QString> fieldText(const QString &name) const;
    // Any row's value, for views; invalid when out of range.
    QVariant value(int row, int column) const;

    QString errorString() const { return m_error; }

signals:
    // After every change of the current record: refresh, the moves and find.
    void moved();
    // After refresh() has replaced the rows.
    void refreshed();

private:
    bool fail(const QString &message);
    void release();
    QString m_connection;
    QString m_path;
    QString m_source;
    QString m_table; // set when the record source reads one table
    QStringList m_columns;
    QVector<QVector<QVariant>> m_rows;
    QVector<qint64> m_rowids;
    int m_pos = -1;
    QString m_error;
};

} // namespace kv::platform

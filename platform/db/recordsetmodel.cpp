/*
 * Feeds a Qt table view from a Recordset without copying its rows: counts and cells are read from
 * the recordset whenever the view asks. A refresh of the recordset turns into a model reset, so
 * attached views drop what they knew and ask again.
 */
#include "recordsetmodel.h"

namespace kv::platform {

RecordsetModel::RecordsetModel(Recordset *recordset, QVector<QPair<QString, QString>> columns,
                               QObject *parent)
    : QAbstractTableModel(parent), m_rs(recordset), m_columns(std::move(columns))
{
    connect(m_rs, &Recordset::refreshed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int RecordsetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rs->recordCount();
}

int RecordsetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordsetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)
        || index.column() >= m_columns.size())
        return QVariant();
    // The column is looked up by name for each cell, so the query may return its columns in
    // another order; a name it lacks gives -1, which reads as an invalid value.
    return m_rs->value(index.row(), m_rs->columnIndex(m_columns.at(index.column()).first));
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columns.size() ? QVariant(m_columns.at(section).second)
                                                          : QVariant();
    return section + 1;
}

} // namespace kv::platform

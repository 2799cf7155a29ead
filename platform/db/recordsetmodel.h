#pragma once
// A read-only table model over a Recordset for the grid: chosen columns under chosen headers,
// reset on every refresh.

#include "recordset.h"

#include <QAbstractTableModel>
#include <QPair>
#include <QVector>

namespace kv::platform {

class RecordsetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // columns: (column name of the record source, header text), in display order.
    RecordsetModel(Recordset *recordset, QVector<QPair<QString, QString>> columns,
                   QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    Recordset *m_rs;
    QVector<QPair<QString, QString>> m_columns;
};

} // namespace kv::platform

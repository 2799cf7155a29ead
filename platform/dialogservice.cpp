/*
 * Keeps the one process-wide pointer that decides which dialog service answers, and cuts filter
 * strings into pairs.
 */
#include "dialogservice.h"

#include "qtdialogs.h"

#include <QList>
#include <QPair>

DialogService::~DialogService() = default;

namespace {
DialogService *g_service = nullptr;

QtDialogService &qtService()
{
    static QtDialogService service;
    return service;
}
} // namespace

DialogService &dialogs()
{
    return g_service ? *g_service : qtService();
}

void setDialogs(DialogService *service)
{
    g_service = service;
}

QList<QPair<QString, QString>> splitDialogFilter(const QString &filter)
{
    QList<QPair<QString, QString>> pairs;
    if (filter.isEmpty())
        return pairs;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // "A|*.a|B" gives three parts: i = 0 takes A with *.a, and at i = 2 the loop ends, leaving B
    // out.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        pairs.append({parts.at(i), parts.at(i + 1)});
    return pairs;
}

#include "startdoc.h"

#include "richtextbox.h"

#include <QFile>

bool LoadResDocument(RichTextBox *box, int id)
{
    // Read straight from the resource: no temporary copy on disk is needed.
    const QString path = QStringLiteral(":/Custom/%1").arg(id);
    if (!box || !QFile::exists(path))
        return false;
    return box->LoadFile(path);
}

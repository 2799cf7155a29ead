#include "rtf.h"

#include <QTextCursor>

namespace kv::rtf {

bool looksLikeRtf(const QByteArray &data)
{
    return data.trimmed().startsWith("{\\rtf");
}

ReadResult insert(QTextCursor &cursor, const QByteArray &data)
{
    cursor.insertText(QString::fromLatin1(data));
    return {};
}

} // namespace kv::rtf

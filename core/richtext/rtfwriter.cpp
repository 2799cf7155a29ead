#include "rtf.h"

#include <QTextDocument>

namespace kv::rtf {

QByteArray write(const QTextDocument &doc, int, int, const std::optional<QColor> &)
{
    return "{\\rtf1 " + doc.toPlainText().toLatin1() + "}";
}

} // namespace kv::rtf

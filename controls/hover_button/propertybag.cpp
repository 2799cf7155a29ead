/*
 * Keeps named settings in memory and turns them into compact JSON text and back. A write either
 * stores a value or drops the name, so a later read falls back to the default its caller passes;
 * writer and reader must therefore use the same default. The map holds the values and the list
 * their order, and every change to one is matched in the other. The text is an array of pairs,
 * name first, in list order.
 */
#include "propertybag.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

bool sameValue(const QVariant &a, const QVariant &b)
{
    // An invalid value reads as a null QImage here, so a missing picture and a null one count as
    // equal.
    if (a.metaType() == QMetaType::fromType<QImage>() || b.metaType() == QMetaType::fromType<QImage>())
        return a.value<QImage>() == b.value<QImage>();
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return a == b;
}

QJsonValue toJsonValue(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<QImage>()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        v.value<QImage>().save(&buffer, "PNG");
        return QJsonObject{{QStringLiteral("png"), QString::fromLatin1(png.toBase64())}};
    }
    if (v.metaType() == QMetaType::fromType<QFont>())
        return QJsonObject{{QStringLiteral("font"), v.value<QFont>().toString()}};
    if (v.metaType() == QMetaType::fromType<bool>())
        return v.toBool();
    if (v.metaType() == QMetaType::fromType<QString>())
        return v.toString();
    // Whatever is left is stored as a double, which holds every 32-bit colour exactly.
    return v.toDouble();
}

QVariant fromJsonValue(const QJsonValue &v)
{
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        if (o.contains(QStringLiteral("png"))) {
            QImage image;
            image.loadFromData(QByteArray::fromBase64(o.value(QStringLiteral("png")).toString().toLatin1()), "PNG");
            return image;
        }
        // An object without a png entry is taken to be a font.
        QFont font;
        font.fromString(o.value(QStringLiteral("font")).toString());
        return font;
    }
    if (v.isBool())
        return v.toBool();
    if (v.isString())
        return v.toString();
    // Whole numbers come back as integers (colours keep their high bit).
    const double d = v.toDouble();
    if (d == double(qint64(d)))
        return qint64(d);
    return d;
}

} // namespace

QVariant PropertyBag::ReadProperty(const QString &name, const QVariant &defaultValue) const
{
    const auto it = m_values.constFind(name);
    return it == m_values.constEnd() ? defaultValue : *it;
}

void PropertyBag::WriteProperty(const QString &name, const QVariant &value,
                                const QVariant &defaultValue)
{
    if (sameValue(value, defaultValue) || !value.isValid()) {
        m_values.remove(name);
        m_order.removeAll(name);
        return;
    }
    // Overwriting keeps a name's place; a name removed and written again goes to the end.
    if (!m_values.contains(name))
        m_order.append(name);
    m_values.insert(name, value);
}

QByteArray PropertyBag::toJson() const
{
    QJsonArray items;
    for (const QString &name : m_order)
        items.append(QJsonArray{name, toJsonValue(m_values.value(name))});
    return QJsonDocument(items).toJson(QJsonDocument::Compact);
}

bool PropertyBag::fromJson(const QByteArray &json, PropertyBag *bag)
{
    *bag = PropertyBag();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return false;
    for (const QJsonValue &item : doc.array()) {
        const QJsonArray pair = item.toArray();
        // One malformed pair empties the bag, so the caller gets no half-read settings.
        if (pair.size() != 2 || !pair.at(0).isString()) {
            *bag = PropertyBag();
            return false;
        }
        const QString name = pair.at(0).toString();
        // A name that occurs twice keeps its first place and its last value.
        if (!bag->m_values.contains(name))
            bag->m_order.append(name);
        bag->m_values.insert(name, fromJsonValue(pair.at(1)));
    }
    return true;
}

bool PropertyBag::operator==(const PropertyBag &other) const
{
    // Order counts: equal values written in another order make unequal bags.
    if (m_order != other.m_order)
        return false;
    for (const QString &name : m_order)
        if (!sameValue(m_values.value(name), other.m_values.value(name)))
            return false;
    return true;
}

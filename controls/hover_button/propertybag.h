#pragma once
// A window design's stored settings of one control: named values, read with a default for
// a missing name and written only when they differ from their default, so a bag holds
// just what a design changed. The bag keeps the order in which names were written.
//
// Stored as JSON: numbers, strings and Booleans as they are; a picture (QImage) as
// {"png": base64}; a font as {"font": QFont::toString()}.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class PropertyBag
{
public:
    // The stored value, or defaultValue when the bag has none for name.
    QVariant ReadProperty(const QString &name, const QVariant &defaultValue = QVariant()) const;
    // Stores value, or removes name when value equals defaultValue.
    void WriteProperty(const QString &name, const QVariant &value,
                       const QVariant &defaultValue = QVariant());

    bool contains(const QString &name) const { return m_values.contains(name); }
    // Names in the order they were first written.
    QStringList names() const { return m_order; }
    bool isEmpty() const { return m_order.isEmpty(); }

    QByteArray toJson() const;
    // false (and an empty bag) when the text is not a bag.
    static bool fromJson(const QByteArray &json, PropertyBag *bag);

    bool operator==(const PropertyBag &other) const;

private:
    QVariantMap m_values;
    QStringList m_order;
};

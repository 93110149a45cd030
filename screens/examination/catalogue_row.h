#pragma once
// What a catalogue row of the examination screen carries under Qt::UserRole:
// a map with the row's id and whether it is a group row. Info rows carry
// nothing. The screen, the row delegate, the tests and the benchmark read
// and write the map only through these names.

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace orvenna::catalogue_row {

inline const QString ID_KEY = QStringLiteral("id");
inline const QString HAS_CHILDREN_KEY = QStringLiteral("has_children");

inline QVariantMap data(qint64 id, bool has_children)
{
    return QVariantMap{{ID_KEY, id}, {HAS_CHILDREN_KEY, has_children}};
}

inline qint64 id(const QVariant& data)
{
    return data.toMap().value(ID_KEY).toLongLong();
}

inline bool has_children(const QVariant& data)
{
    return data.toMap().value(HAS_CHILDREN_KEY).toBool();
}

}  // namespace orvenna::catalogue_row

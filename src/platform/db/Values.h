#pragma once

#include "db/Query.h"

#include <QString>
#include <QVariant>

// Reading values of records and binding values typed or read elsewhere, the way the screens do.
namespace db {

// A value as a number: 0 when it is null or no number.
inline double numberOf(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? d : 0;
}

// A field of the current record; null when the query is closed or empty or has no such field.
inline QVariant fieldValue(Query& q, const QString& name)
{
    if (!q.Active() || q.IsEmpty())
        return {};
    const Field* f = q.FindField(name);
    return f ? f->AsVariant() : QVariant();
}

// A number read elsewhere: null stays null.
inline void bindNumber(Param& p, const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        p.setNull(ParamType::Float);
    else
        p.setFloat(numberOf(v));
}

// A code typed by the operator, compared as a number on the server: a text that is no number
// matches nothing (null) instead of failing the statement.
inline void bindTypedNumber(Param& p, const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok)
        p.setFloat(v);
    else
        p.setNull(ParamType::Float);
}

} // namespace db

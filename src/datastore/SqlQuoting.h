#pragma once

#include <QString>

namespace datastore {

/// Doubles every single quote, so that text can stand between single quotes in an SQL literal.
QString SearchAndReplace(const QString& text);

/// The text between single quotes, ready to splice: '...'.
inline QString sqlLiteral(const QString& text)
{
    return QLatin1Char('\'') + SearchAndReplace(text) + QLatin1Char('\'');
}

} // namespace datastore

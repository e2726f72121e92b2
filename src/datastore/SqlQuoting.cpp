/*
 * Doubles each single quote so that text can sit inside an SQL string literal: it's becomes it''s.
 */
#include "SqlQuoting.h"

namespace datastore {

QString SearchAndReplace(const QString& text)
{
    QString result;
    result.reserve(text.size() + 8);
    for (QChar c : text) {
        result += c;
        if (c == QLatin1Char('\''))
            result += c;
    }
    return result;
}

} // namespace datastore

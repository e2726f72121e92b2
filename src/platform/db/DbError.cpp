#include "DbError.h"

#include <ibase.h>

#include <algorithm>

namespace db {

DbError::DbError(const QString& message, int errorCode, QString sqlState, std::vector<StatusEntry> status)
    : std::runtime_error(message.toStdString()), m_message(message), m_errorCode(errorCode),
      m_sqlState(std::move(sqlState)), m_status(std::move(status))
{
}

bool DbError::hasStatusCode(long code) const
{
    return std::any_of(m_status.begin(), m_status.end(), [code](const StatusEntry& e) { return e.code == code; });
}

bool DbError::damagedDatabaseFile() const
{
    for (long code : {isc_bad_db_format, isc_db_corrupt, isc_page_type_err, isc_io_read_err})
        if (hasStatusCode(code))
            return true;
    // A read of the file that failed or found the file shorter than its pages: the input/output error of the
    // engine's "read" operation (a lock held by another process is the same error of its "lock" operation).
    return std::any_of(m_status.begin(), m_status.end(), [](const StatusEntry& e) {
        return e.code == isc_io_error && !e.arguments.isEmpty() && e.arguments.first() == QLatin1String("read");
    });
}

void raiseDataSetError(const QString& owner, const QString& message)
{
    throw DbError(owner.isEmpty() ? message : owner + QStringLiteral(": ") + message);
}

} // namespace db

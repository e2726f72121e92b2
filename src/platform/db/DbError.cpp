#include "DbError.h"

namespace db {

DbError::DbError(const QString& message, int errorCode, QString sqlState)
    : std::runtime_error(message.toStdString()), m_message(message), m_errorCode(errorCode),
      m_sqlState(std::move(sqlState))
{
}

void raiseDataSetError(const QString& owner, const QString& message)
{
    throw DbError(owner.isEmpty() ? message : owner + QStringLiteral(": ") + message);
}

} // namespace db

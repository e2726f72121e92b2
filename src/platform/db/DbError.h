#pragma once

#include <QString>

#include <stdexcept>

namespace db {

/// An error of the data layer: the database's own formatted message, or a dataset's refusal
/// ("ftbUrls: Cannot perform this operation on an empty dataset").
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString& message, int errorCode = 0, QString sqlState = {});

    /// The message as the user sees it.
    QString message() const { return m_message; }
    /// Firebird's SQL error code (isc_sqlcode), 0 for errors raised by the data layer itself.
    int errorCode() const { return m_errorCode; }
    QString sqlState() const { return m_sqlState; }

private:
    QString m_message;
    int m_errorCode;
    QString m_sqlState;
};

/// Raises the error of a dataset named `owner`: "owner: message", or the bare message when unnamed.
[[noreturn]] void raiseDataSetError(const QString& owner, const QString& message);

} // namespace db

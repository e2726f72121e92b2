#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace db {

/// One entry of the engine's status vector: an isc_ status code and the arguments that follow it (texts, and
/// numbers as decimal text).
struct StatusEntry
{
    long code = 0;
    QStringList arguments;
};

/// An error of the data layer: the database's own formatted message, or a dataset's refusal
/// ("ftbUrls: Cannot perform this operation on an empty dataset").
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString& message, int errorCode = 0, QString sqlState = {},
                     std::vector<StatusEntry> status = {});

    /// The message as the user sees it.
    QString message() const { return m_message; }
    /// Firebird's SQL error code (isc_sqlcode), 0 for errors raised by the data layer itself.
    int errorCode() const { return m_errorCode; }
    QString sqlState() const { return m_sqlState; }
    /// The engine's status vector, first entry to last; empty for errors raised by the data layer itself.
    const std::vector<StatusEntry>& status() const { return m_status; }
    /// Whether the engine gave `code` among the status codes of this error.
    bool hasStatusCode(long code) const;
    /// Whether the engine found a database file itself damaged or cut short: no database at all, a corrupt
    /// file, a page of the wrong type, or a file shorter than its pages.
    bool damagedDatabaseFile() const;

private:
    QString m_message;
    int m_errorCode;
    QString m_sqlState;
    std::vector<StatusEntry> m_status;
};

/// Raises the error of a dataset named `owner`: "owner: message", or the bare message when unnamed.
[[noreturn]] void raiseDataSetError(const QString& owner, const QString& message);

} // namespace db

#pragma once

#include "datastore/DataSettings.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace testsupport {

/// A fresh copy of the shipped database pair in a temporary folder, named by TAMBRIX_DATA while it lives.
class TempData
{
public:
    /// copyShipped false leaves the folder empty (the program then copies the pair itself).
    explicit TempData(bool copyShipped = true);
    ~TempData();

    QString folder() const { return m_dir.path(); }
    QString treePath() const { return folder() + QStringLiteral("/treedb.gdb"); }
    QString blobsPath() const { return folder() + QStringLiteral("/blobsdb.gdb"); }
    datastore::DataSettings settings() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldEnv;
    bool m_hadEnv;
};

/// The folder of the shipped pair built by tools/makedb.
QString shippedFolder();

/// An independent connection for reading back what the program stored.
class Reader
{
public:
    explicit Reader(const QString& path);
    ~Reader();
    /// Runs a select in a new transaction and returns all rows: text (text blobs included), other blobs as
    /// their bytes (QByteArray), NULL as an empty QVariant.
    std::vector<std::vector<QVariant>> rows(const QString& sql);
    /// The first column of the first row as text, or an empty text when there is no row.
    QString value(const QString& sql);
    /// The first column of the first row as bytes (a stored picture or document), empty when there is no row.
    QByteArray bytes(const QString& sql);
    /// Runs a statement with named parameters (":name") and commits it.
    void exec(const QString& sql, const QVariantMap& params = {});

private:
    db::Database m_db;
};

} // namespace testsupport

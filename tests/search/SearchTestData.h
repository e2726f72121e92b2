#pragma once

#include "support/TestData.h"

#include "datastore/TdmMain.h"

#include <QStringList>

#include <memory>

namespace searchtest {

/// A fresh database pair with rows of the test's own, and the data module started on it as the main
/// window starts it. Rows given to add() are committed before the module starts.
class SearchData
{
public:
    ~SearchData()
    {
        dm.reset();
        dmMain = nullptr;
    }

    void add(const QStringList& statements)
    {
        testsupport::Reader writer(data.treePath());
        for (const QString& sql : statements)
            writer.exec(sql);
    }

    void start()
    {
        dm = std::make_unique<TdmMain>(data.settings());
        dmMain = dm.get();
        dm->StartDatabases();
    }

    /// A second connection: sees only what has been committed.
    testsupport::Reader reader() const { return testsupport::Reader(data.treePath()); }

    testsupport::TempData data;
    std::unique_ptr<TdmMain> dm;
};

inline QString node(int id, int parent, const QString& name, int type)
{
    return QStringLiteral("insert into treedb (treeid, treepid, nodename, nodetypeid, volumeid, iconid, "
                          "search_result) values (%1, %2, '%3', %4, 0, 2, '0')")
        .arg(id)
        .arg(parent)
        .arg(QString(name).replace(QLatin1Char('\''), QStringLiteral("''")))
        .arg(type);
}

} // namespace searchtest

#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/TestData.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

/// Tables of a fresh copy of the shipped tree database, each with its data source, opened in one
/// transaction, and the controls under test on one shown window. Errors of the controls' events go to
/// the scripted dialogs.
class TreeTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const datastore::DataSettings settings = data.settings();
        db::ConnectParams params;
        params.userName = settings.user;
        params.password = settings.password;
        params.roleName = settings.role;
        database.setDatabaseName(data.treePath());
        database.setParams(params);
        database.open();
        transaction.setDefaultDatabase(&database);
        window.resize(600, 400);
    }

    void TearDown() override
    {
        window.hide();
        for (auto& t : tables)
            t->close();
        for (auto& q : queries)
            q.first->close();
    }

    /// A table named `objectName` on `tableName`; opened unless told otherwise.
    db::Table& table(const QString& tableName, const QString& orderBy = QString(), bool open = true)
    {
        auto t = std::make_unique<db::Table>();
        t->setObjectName(QStringLiteral("ftb") + tableName);
        t->setTransaction(&transaction);
        t->setTableName(tableName);
        t->setOrderBy(orderBy);
        auto s = std::make_unique<db::DataSource>();
        s->setDataSet(t.get());
        tables.push_back(std::move(t));
        sources.push_back(std::move(s));
        if (open)
            tables.back()->open();
        return *tables.back();
    }

    /// A select opened on the test's transaction: rows that cannot be changed, with a data source of their own.
    db::Query& readOnlyRows(const QString& sql)
    {
        auto q = std::make_unique<db::Query>();
        q->setTransaction(&transaction);
        q->setSql(sql);
        auto s = std::make_unique<db::DataSource>();
        s->setDataSet(q.get());
        q->open();
        queries.emplace_back(std::move(q), std::move(s));
        return *queries.back().first;
    }

    db::DataSource* source(const db::Query& q)
    {
        for (const auto& [query, querySource] : queries)
            if (query.get() == &q)
                return querySource.get();
        return nullptr;
    }

    db::DataSource* source(const db::Table& t)
    {
        for (size_t i = 0; i < tables.size(); ++i)
            if (tables[i].get() == &t)
                return sources[i].get();
        return nullptr;
    }

    /// Commits and reads a value back through an independent connection.
    QString stored(const QString& sql)
    {
        transaction.commit();
        testsupport::Reader reader(data.treePath());
        return reader.value(sql);
    }

    void showWindow()
    {
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        QCoreApplication::processEvents();
    }

    testsupport::TempData data;
    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs installed{&dialogs};
    db::Database database;
    db::Transaction transaction;
    std::vector<std::unique_ptr<db::Table>> tables;
    std::vector<std::unique_ptr<db::DataSource>> sources;
    std::vector<std::pair<std::unique_ptr<db::Query>, std::unique_ptr<db::DataSource>>> queries;
    QWidget window;
};

#pragma once

#include "support/TestData.h"

#include "datastore/TdmMain.h"

#include <functional>

/// The data module on a fresh copy of the shipped pair, started as the main window's first show starts it,
/// and installed as dmMain while it lives.
class StartedDataModule
{
public:
    /// `prepare` changes the copied pair before the data module attaches it.
    explicit StartedDataModule(const std::function<void(const testsupport::TempData&)>& prepare = {})
        : module(prepared(data, prepare))
    {
        dmMain = &module;
        module.StartDatabases();
    }
    ~StartedDataModule() { dmMain = nullptr; }
    StartedDataModule(const StartedDataModule&) = delete;
    StartedDataModule& operator=(const StartedDataModule&) = delete;

    QString treePath() const { return data.treePath(); }
    static datastore::DataSettings prepared(const testsupport::TempData& data,
                                            const std::function<void(const testsupport::TempData&)>& prepare)
    {
        if (prepare)
            prepare(data);
        return data.settings();
    }

    testsupport::TempData data;
    TdmMain module;
};

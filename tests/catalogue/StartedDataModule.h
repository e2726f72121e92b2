#pragma once

#include "support/TestData.h"

#include "datastore/TdmMain.h"

/// The data module on a fresh copy of the shipped pair, started as the main window's first show starts it,
/// and installed as dmMain while it lives.
class StartedDataModule
{
public:
    StartedDataModule() : module(data.settings())
    {
        dmMain = &module;
        module.StartDatabases();
    }
    ~StartedDataModule() { dmMain = nullptr; }
    StartedDataModule(const StartedDataModule&) = delete;
    StartedDataModule& operator=(const StartedDataModule&) = delete;

    QString treePath() const { return data.treePath(); }

    testsupport::TempData data;
    TdmMain module;
};

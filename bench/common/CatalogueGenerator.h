#pragma once

#include <QString>

namespace bench {

/// The size of a generated catalogue.
struct CatalogueSize
{
    int volumes = 10;
    int folders = 100000;           ///< scanned folder rows in TREEDB (all volumes together)
    int files = 1000000;            ///< rows in TREEFILES
    int recordsPerCategory = 1000;  ///< records in each of the seven other categories
};

/// What a benchmark needs to know about a generated catalogue.
struct CatalogueFacts
{
    QString deepFolderId;   ///< a scanned folder six levels below the Files root
    QString hitText;        ///< a text found in about one file name in a hundred
};

/// The folder of the shipped pair built by tools/makedb.
QString shippedFolder();

/// Makes a data folder holding a fresh copy of the shipped pair, started once (update steps applied).
void makeEmptyPair(const QString& folder);

/// Makes a data folder holding the shipped pair filled with a large catalogue. The filled pair is generated
/// once into cacheFolder (build/bench-data) and copied from there afterwards.
CatalogueFacts makeLargeCatalogue(const QString& folder, const CatalogueSize& size = {});

/// Peak resident memory of this process in KiB.
long peakMemoryKiB();

} // namespace bench

#pragma once

#include <QString>

#include <string>
#include <vector>

namespace datastore {
struct DataSettings;
}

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
    QString hitText;        ///< a text found in one file name in a hundred
    QString wideHitText;    ///< a text found in one file name in ten
    int sampleVolumeId = 1; ///< the VOLUMEID of a volume holding its share of the files (100,000 by default)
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

/// The data settings of a data folder made by the functions above.
datastore::DataSettings settingsFor(const QString& folder);

/// A figure a benchmark measured, with the target it must stay within.
struct Target
{
    std::string what;
    double measured;
    double target;
};

/// Prints each figure with its target and, as the last line, "ratio: X" with X the largest measured / target
/// (at most 1.0 when every target is met).
void printTargets(const std::vector<Target>& targets);

/// Resident memory of this process now, in MiB.
double residentMiB();

} // namespace bench

#pragma once

#include "Heartbeat.h"

#include <QString>

namespace search {

/// The two counts the tree search shows, as text.
struct TreeSearchCounts
{
    QString nodeNames; ///< tree rows whose names matched, before their ancestors were marked
    QString items;     ///< marked records over the eight category tables
};

/// The tree search: clears every SEARCH_RESULT flag, marks the tree rows and records that hold the text,
/// the folders holding marked records and all their ancestors, then commits and reopens the tree database
/// so that the filtered result datasets show the marked part of the tree.
/// `alive` is called now and then on the way.
TreeSearchCounts RunTreeSearch(const QString& text, const Heartbeat& alive = {});

/// Clears every SEARCH_RESULT flag, then commits and reopens the tree database; `alive` as above.
void ClearTreeSearch(const Heartbeat& alive = {});

} // namespace search

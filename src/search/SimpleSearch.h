#pragma once

#include "Heartbeat.h"

#include <QString>

#include <functional>

namespace search {

/// Shows a text in the main window's caption while a search runs.
using CaptionSink = std::function<void(const QString&)>;

/// The title the caption returns to at the end of the simple search.
inline const QString kWindowTitle = QStringLiteral("TAMBRIX");

/// The simple search: empties SEARCHDATABASERESULT, inserts every row of the nine searched tables with text
/// in one of its searched columns (nothing for the exact text "Plus Words"), gives each hit its display path
/// while the caption names the hit, puts the caption back to the window's title and leaves the data module's
/// sqlSearchDatabase open on the hits ordered by display path. Commits nothing: the hits stay in the tree
/// transaction until the next commit-and-reopen. `alive` is called now and then on the way.
void RunSimpleSearch(const QString& text, const CaptionSink& setCaption, const Heartbeat& alive = {});

} // namespace search

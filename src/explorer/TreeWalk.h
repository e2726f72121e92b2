#pragma once

#include <Qt>
#include <QString>

#include <vector>

namespace explorer {

/// The text before the first blank of text; the empty text when it holds no blank.
QString textBeforeFirstBlank(const QString& text);

/// The text after the first blank of text; the whole text when it holds no blank.
QString textAfterFirstBlank(const QString& text);

/// The tree node number of a category root among the collapsed roots, by its TREEID as text: "1" is 0,
/// "30" 1, "60" 2, "90" 3, "120" 4, "150" 5, "180" 6, "210" 7. -1 for any other text (no root).
int rootNodeNumber(const QString& treeId);

/// The key presses that walk from a selected category root down a sibling-position path ("2 1 "): for
/// each position n, Right to open the node and Enter, then n times Down to the next visible node and
/// Enter. Nothing for an empty path.
std::vector<Qt::Key> walkKeys(const QString& positions);

} // namespace explorer

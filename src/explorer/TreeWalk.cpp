/*
 * Text helpers for walking the category tree: splitting a blank-separated path, mapping a root
 * TREEID to its place among the collapsed roots, and turning a path of sibling positions into the
 * key presses that reach a node.
 */
#include "TreeWalk.h"

namespace explorer {

namespace {
const QLatin1Char kBlank(' ');
}

QString textBeforeFirstBlank(const QString& text)
{
    const qsizetype blank = text.indexOf(kBlank);
    return blank < 0 ? QString() : text.left(blank);
}

QString textAfterFirstBlank(const QString& text)
{
    const qsizetype blank = text.indexOf(kBlank);
    return blank < 0 ? text : text.mid(blank + 1);
}

int rootNodeNumber(const QString& treeId)
{
    // Eight root ids, so k runs 0 to 7; the place in this list is the root's node number when
    // every root is collapsed.
    static const char* const kRoots[] = {"1", "30", "60", "90", "120", "150", "180", "210"};
    for (int k = 0; k < 8; ++k)
        if (treeId == QLatin1String(kRoots[k]))
            return k;
    return -1;
}

std::vector<Qt::Key> walkKeys(const QString& positions)
{
    std::vector<Qt::Key> keys;
    QString rest = positions;
    // A position counts only when a blank follows it. Example "2 1 ": Right, Return, Down, Return,
    // Down, Return, then Right, Return, Down, Return; the rest is then empty and the loop stops. A
    // position that is not a number reads as 0 and adds only Right, Return.
    while (rest.contains(kBlank) && rest != QString(kBlank)) {
        const int downs = textBeforeFirstBlank(rest).toInt();
        keys.push_back(Qt::Key_Right);
        keys.push_back(Qt::Key_Return);
        for (int i = 0; i < downs; ++i) {
            keys.push_back(Qt::Key_Down);
            keys.push_back(Qt::Key_Return);
        }
        rest = textAfterFirstBlank(rest);
    }
    return keys;
}

} // namespace explorer

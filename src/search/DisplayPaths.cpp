#include "DisplayPaths.h"

#include "Statements.h"

#include "datastore/SqlQuoting.h"
#include "datastore/TdmMain.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <QSet>
#include <QStringList>

#include <vector>

namespace search {

namespace {

/// The lookups by TREEID, each followed by the id: the eight category tables in the order that decides
/// which table a hit belongs to, then the tree node count and the step of the walk up the tree.
const char* const kLookupTexts[] = {
    "select * from treepeople where treeid = ",        "select * from treeurls where treeid = ",
    "select * from treetexts where treeid = ",         "select * from treebooks where treeid = ",
    "select * from treenotes where treeid = ",         "select * from treepasswords where treeid = ",
    "select * from treemovies where treeid = ",        "select * from treefiles where treeid = ",
    "select count (*) cc from treedb where treeid = ", "select * from treedb where treeid = ",
};
constexpr int kCategoryLookups = 8;
constexpr int kNodeCount = 8;
constexpr int kTreeStep = 9;

struct Category
{
    const char* prefix;
    const char* nameField; // contacts: the three name fields joined by blanks
};

const Category kCategories[kCategoryLookups] = {
    {"Contact: DaVO\\", nullptr}, {"URL: DaVO\\", "URL"},       {"TEXT: DaVO\\", "TEXTS"},
    {"BOOK: DaVO\\", "BNAME"},    {"NOTE: DaVO\\", "NOTES"},    {"PASSWORD: DaVO\\", "URLS"},
    {"MOVIE: DaVO\\", "TITLE"},   {"FILE: DaVO\\", "FILENAME"},
};

const QString kTreeNodePrefix = QStringLiteral("TREENODE: DaVO\\");
const QString kSeparator = QStringLiteral("\\");

QString text(const db::DataSet* q, const char* field)
{
    return q->fieldByName(QLatin1String(field))->asString();
}

QString recordName(const db::DataSet* q, const Category& c)
{
    if (c.nameField)
        return text(q, c.nameField);
    return text(q, "FNAME") + QLatin1Char(' ') + text(q, "SNAME") + QLatin1Char(' ') + text(q, "FAMYLY");
}

} // namespace

DisplayPaths::DisplayPaths(Statements statements) : m_statements(statements) {}

DisplayPaths::~DisplayPaths() = default;

db::DataSet* DisplayPaths::lookup(int k, const QString& treeId)
{
    const QString statement = QLatin1String(kLookupTexts[k]);
    if (m_statements == Statements::AsWritten) {
        db::Query* q = dmMain->fsqlFormNodeFullDBPath;
        openSelect(q, statement + datastore::sqlLiteral(treeId));
        return q->isEmpty() ? nullptr : q;
    }
    std::unique_ptr<db::Query>& q = m_prepared[k];
    if (!q) {
        q = std::make_unique<db::Query>();
        q->setTransaction(dmMain->trTreeDB);
        q->setSql(statement + QStringLiteral(":id"));
    }
    q->close();
    // Identifiers come from integer columns; anything else goes as text and meets the same conversion
    // error as the literal would.
    bool numeric = false;
    const qint64 id = treeId.toLongLong(&numeric);
    q->setParam(QStringLiteral("id"), numeric ? QVariant(id) : QVariant(treeId));
    q->open();
    return q->isEmpty() ? nullptr : q.get();
}

QString DisplayPaths::nodePath(const QString& treeId)
{
    const bool remember = m_statements == Statements::PreparedAndRemembered;
    QString base;                // the name path of the first remembered node met, if any
    std::vector<QString> walked; // ids from the node up, each once
    std::vector<QString> names;  // their names
    QSet<QString> seen;
    bool rooted = false;
    QString current = treeId;
    for (;;) {
        if (remember) {
            auto known = m_rootedPaths.constFind(current);
            if (known != m_rootedPaths.constEnd()) {
                base = *known;
                rooted = true;
                break;
            }
        }
        // A NULL parent, a missing row and a node met before all end the walk.
        if (current.isEmpty() || seen.contains(current))
            break;
        seen.insert(current);
        db::DataSet* q = lookup(kTreeStep, current);
        if (!q)
            break;
        const QString parent = text(q, "TREEPID");
        walked.push_back(current);
        names.push_back(text(q, "NODENAME"));
        if (parent == QLatin1String("-1")) {
            rooted = true;
            break;
        }
        current = parent;
    }
    QString path = base;
    for (auto i = names.size(); i-- > 0;) {
        path += names[i] + kSeparator;
        // Every node on a chain that reaches a root has the rest of this chain as its own path.
        if (remember && rooted)
            m_rootedPaths.insert(walked[i], path);
    }
    return path;
}

QString DisplayPaths::fullPath(const QString& treeId)
{
    // A record without an identifier is held by no table under it.
    if (treeId.isEmpty())
        return {};
    for (int k = 0; k < kCategoryLookups; ++k) {
        db::DataSet* q = lookup(k, treeId);
        if (!q)
            continue;
        // Read everything before the walk, which may reuse the same query.
        const QString name = recordName(q, kCategories[k]);
        const QString parent = text(q, "TREEPID");
        return QLatin1String(kCategories[k].prefix) + nodePath(parent) + name;
    }
    db::DataSet* q = lookup(kNodeCount, treeId);
    if (q && text(q, "cc") != QLatin1String("0"))
        return kTreeNodePrefix + nodePath(treeId);
    return {};
}

QString FormNodeDatabasePath(const QString& treeId)
{
    return DisplayPaths().nodePath(treeId);
}

QString FormNodeFullDBPath(const QString& treeId)
{
    return DisplayPaths().fullPath(treeId);
}

} // namespace search

#include "DisplayPaths.h"

#include "Statements.h"

#include "datastore/SqlQuoting.h"
#include "datastore/TdmMain.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/richtext/format/DocumentText.h"

#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace search {

namespace {

/// A category table of the hits, in the order that decides which table a TREEID belongs to.
struct Category
{
    const char* table;
    const char* prefix;
    const char* nameField; // contacts: the three name fields joined by blanks
};

const Category kCategories[] = {
    {"treepeople", "Contact: DaVO\\", nullptr}, {"treeurls", "URL: DaVO\\", "URL"},
    {"treetexts", "TEXT: DaVO\\", "TEXTS"},     {"treebooks", "BOOK: DaVO\\", "BNAME"},
    {"treenotes", "NOTE: DaVO\\", "NOTES"},     {"treepasswords", "PASSWORD: DaVO\\", "URLS"},
    {"treemovies", "MOVIE: DaVO\\", "TITLE"},   {"treefiles", "FILE: DaVO\\", "FILENAME"},
};

const QString kTreeNodePrefix = QStringLiteral("TREENODE: DaVO\\");
const QString kSeparator = QStringLiteral("\\");
const QString kRootParent = QStringLiteral("-1");

/// The name columns of a category, as a select lists them after its id columns.
QStringList nameColumns(const Category& c)
{
    if (c.nameField)
        return {QLatin1String(c.nameField)};
    return {QStringLiteral("FNAME"), QStringLiteral("SNAME"), QStringLiteral("FAMYLY")};
}

/// A record's name from its name fields: a contact's three names joined by blanks (NULL as empty text), a
/// text's plain text, any other column as text.
QString recordName(const Category& c, const std::vector<db::Field*>& fields)
{
    if (!c.nameField)
        return fields[0]->asString() + QLatin1Char(' ') + fields[1]->asString() + QLatin1Char(' ') +
               fields[2]->asString();
    if (fields[0]->kind() == db::FieldKind::Blob)
        return TextName(fields[0]->asBytes());
    return fields[0]->asString();
}

std::vector<db::Field*> fieldsOf(const db::DataSet* q, const QStringList& names)
{
    std::vector<db::Field*> fields;
    for (const QString& name : names)
        fields.push_back(q->fieldByName(name));
    return fields;
}

/// What the walk reads of a node of TREEDB.
struct Node
{
    QString parent;
    QString name;
};

/// Reads the node with this TREEID; nothing when it has no row.
using NodeLookup = std::function<std::optional<Node>(const QString& treeId)>;

/// The name path of a node. With `rooted`, the paths of nodes whose chain reaches a root are kept there and
/// the walk ends at a node kept before.
QString namePath(const QString& treeId, const NodeLookup& lookup, QHash<QString, QString>* rooted = nullptr)
{
    QString base;                // the name path of the first kept node met, if any
    std::vector<QString> walked; // ids from the node up, each once
    std::vector<QString> names;  // their names
    QSet<QString> seen;
    bool reachedRoot = false;
    QString current = treeId;
    for (;;) {
        if (rooted) {
            auto known = rooted->constFind(current);
            if (known != rooted->constEnd()) {
                base = *known;
                reachedRoot = true;
                break;
            }
        }
        // A NULL parent, a missing row and a node met before all end the walk.
        if (current.isEmpty() || seen.contains(current))
            break;
        seen.insert(current);
        const std::optional<Node> node = lookup(current);
        if (!node)
            break;
        walked.push_back(current);
        names.push_back(node->name);
        if (node->parent == kRootParent) {
            reachedRoot = true;
            break;
        }
        current = node->parent;
    }
    QString path = base;
    for (auto i = names.size(); i-- > 0;) {
        path += names[i] + kSeparator;
        // Every node on a chain that reaches a root has the rest of this chain as its own path.
        if (rooted && reachedRoot)
            rooted->insert(walked[i], path);
    }
    return path;
}

/// Runs a lookup by TREEID on the data module's fsqlFormNodeFullDBPath; the query on its first row, or
/// nullptr when there is none.
db::Query* lookupStatement(const QString& statement, const QString& treeId)
{
    db::Query* q = dmMain->fsqlFormNodeFullDBPath;
    openSelect(q, statement + datastore::sqlLiteral(treeId));
    return q->isEmpty() ? nullptr : q;
}

std::optional<Node> nodeByStatement(const QString& treeId)
{
    db::Query* q = lookupStatement(QStringLiteral("select * from treedb where treeid = "), treeId);
    if (!q)
        return std::nullopt;
    return Node{q->fieldByName(QStringLiteral("TREEPID"))->asString(),
                q->fieldByName(QStringLiteral("NODENAME"))->asString()};
}

QVariant idValue(const QString& id)
{
    // Identifiers come from integer columns; anything else goes as text and meets the conversion error a
    // literal would.
    bool numeric = false;
    const qint64 value = id.toLongLong(&numeric);
    return numeric ? QVariant(value) : QVariant(id);
}

/// Whether reading a whole table costs less than looking up `wanted` of its rows one by one: a lookup costs
/// about as much as reading twenty rows.
bool readingWholeCostsLess(const QString& table, qsizetype wanted)
{
    db::Query count;
    count.setTransaction(dmMain->trTreeDB);
    openSelect(&count, QStringLiteral("select count(*) from ") + table);
    return wanted * 20 >= count.field(0)->asInteger();
}

/// The TREEDB rows that the name paths of some nodes need: each node and its ancestors, read once. Few are
/// read one by one with a prepared lookup; many by two reads of the whole table, the links first and then
/// the names of the rows needed, which costs less than a lookup per row.
class NodeRows
{
public:
    explicit NodeRows(NodeReading reading) : m_reading(reading) {}

    /// Reads the nodes with these ids and all their ancestors.
    void read(const QSet<QString>& ids)
    {
        if (useScan(ids.size()))
            scan(ids);
        else
            for (const QString& id : ids)
                lookUpChain(id);
    }

    std::optional<Node> row(const QString& id) const { return m_rows.value(id); }

    QString namePath(const QString& id)
    {
        return search::namePath(id, [this](const QString& treeId) { return row(treeId); }, &m_rooted);
    }

private:
    bool useScan(qsizetype wanted)
    {
        if (m_reading != NodeReading::Automatic)
            return m_reading == NodeReading::WholeTable;
        // The whole table is read twice.
        return wanted >= 256 && readingWholeCostsLess(QStringLiteral("treedb"), wanted * 2);
    }

    void lookUpChain(QString id)
    {
        if (!m_lookup) {
            m_lookup = std::make_unique<db::Query>();
            m_lookup->setTransaction(dmMain->trTreeDB);
            m_lookup->setSql(QStringLiteral("select treepid, nodename from treedb where treeid = :id"));
        }
        while (!id.isEmpty() && id != kRootParent && !m_rows.contains(id)) {
            m_lookup->close();
            m_lookup->setParam(QStringLiteral("id"), idValue(id));
            m_lookup->open();
            if (m_lookup->eof()) {
                m_rows.insert(id, std::nullopt);
                break;
            }
            const Node node{m_lookup->field(0)->asString(), m_lookup->field(1)->asString()};
            m_lookup->close();
            m_rows.insert(id, node);
            id = node.parent;
        }
    }

    void scan(const QSet<QString>& ids)
    {
        constexpr qint64 kNoParent = std::numeric_limits<qint64>::min();
        db::Query q;
        q.setTransaction(dmMain->trTreeDB);
        q.setUnidirectional(true);
        // The links of every row; of several rows with one TREEID the first, as a lookup reads it.
        std::vector<std::pair<qint64, qint64>> links;
        openSelect(&q, QStringLiteral("select treeid, treepid from treedb"));
        for (; !q.eof(); q.next())
            if (!q.field(0)->isNull())
                links.emplace_back(q.field(0)->asInteger(),
                                   q.field(1)->isNull() ? kNoParent : q.field(1)->asInteger());
        std::stable_sort(links.begin(), links.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        links.erase(std::unique(links.begin(), links.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                    links.end());
        auto parentOf = [&](qint64 id) -> std::optional<qint64> {
            auto it = std::lower_bound(links.begin(), links.end(), id,
                                       [](const auto& link, qint64 value) { return link.first < value; });
            if (it == links.end() || it->first != id)
                return std::nullopt;
            return it->second;
        };

        // The rows the paths need: every wanted node and its ancestors.
        QHash<qint64, std::optional<qint64>> needed;
        for (const QString& text : ids) {
            bool numeric = false;
            qint64 id = text.toLongLong(&numeric);
            if (!numeric) {
                m_rows.insert(text, std::nullopt);
                continue;
            }
            while (!needed.contains(id)) {
                const std::optional<qint64> parent = parentOf(id);
                needed.insert(id, parent);
                if (!parent || *parent == kNoParent || *parent == -1)
                    break;
                id = *parent;
            }
        }

        QHash<qint64, QString> names;
        openSelect(&q, QStringLiteral("select treeid, nodename from treedb"));
        for (; !q.eof(); q.next()) {
            if (q.field(0)->isNull())
                continue;
            const qint64 id = q.field(0)->asInteger();
            auto it = needed.constFind(id);
            if (it != needed.constEnd() && *it && !names.contains(id))
                names.insert(id, q.field(1)->asString());
        }
        for (auto it = needed.constBegin(); it != needed.constEnd(); ++it) {
            if (!*it) {
                m_rows.insert(QString::number(it.key()), std::nullopt);
                continue;
            }
            const qint64 parent = **it;
            m_rows.insert(QString::number(it.key()),
                          Node{parent == kNoParent ? QString() : QString::number(parent), names.value(it.key())});
        }
    }

    NodeReading m_reading;
    std::unique_ptr<db::Query> m_lookup;
    QHash<QString, std::optional<Node>> m_rows;
    QHash<QString, QString> m_rooted;
};

const QChar kEllipsis(0x2026);

/// At most n characters from the start, never ending inside a surrogate pair.
QString leftChars(const QString& text, qsizetype n)
{
    QString cut = text.left(std::max<qsizetype>(n, 0));
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

/// The ids among `ids` that the category table holds. A table with fewer rows than there are ids is read
/// whole, and so is one whose rows are not many more than the ids; in a larger one each id is looked up.
QSet<QString> idsHeldBy(const Category& c, const QSet<QString>& ids)
{
    const QString table = QLatin1String(c.table);
    db::Query q;
    q.setTransaction(dmMain->trTreeDB);
    q.setUnidirectional(true);
    QSet<QString> held;
    auto readAll = [&](const QString& sql) {
        qsizetype rows = 0;
        for (openSelect(&q, sql); !q.eof(); q.next(), ++rows)
            if (const QString id = q.field(0)->asString(); ids.contains(id))
                held.insert(id);
        q.close();
        return rows;
    };
    if (readAll(QStringLiteral("select first %1 treeid from %2").arg(ids.size() + 1).arg(table)) <= ids.size())
        return held;
    held.clear();
    if (readingWholeCostsLess(table, ids.size())) {
        readAll(QStringLiteral("select treeid from ") + table);
        return held;
    }
    q.setSql(QStringLiteral("select first 1 treeid from ") + table + QStringLiteral(" where treeid = :id"));
    for (const QString& id : ids) {
        q.close();
        q.setParam(QStringLiteral("id"), idValue(id));
        q.open();
        if (!q.eof())
            held.insert(id);
    }
    return held;
}

/// A hit's record: the table that decides and what the path takes of its row.
struct Record
{
    const Category* category;
    QString parent;
    QString name;
};

} // namespace

QString TextName(const QByteArray& texts)
{
    QString text = richtext::storedDocumentText(texts);
    if (!text.isEmpty()) {
        // The last paragraph's line break ends no line of the name.
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return text;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8(texts);
    return utf8.hasError() ? QString() : text;
}

QString FitDisplayPath(const QString& start, const QString& name, int width)
{
    if (width <= 0 || start.size() + name.size() <= width)
        return start + name;
    if (width == 1)
        return leftChars(start + name, 1);
    // The start keeps at least half the room, or all it needs; the name takes the rest at the end.
    const qsizetype room = width - 1 - std::min<qsizetype>(start.size(), (width - 1) / 2);
    if (name.size() <= room)
        return leftChars(start, width - 1 - name.size()) + kEllipsis + name;
    return leftChars(start + name, width - 1) + kEllipsis;
}

QString FormNodeDatabasePath(const QString& treeId)
{
    return namePath(treeId, nodeByStatement);
}

QString FormNodeFullDBPath(const QString& treeId)
{
    // A record without an identifier is held by no table under it.
    if (treeId.isEmpty())
        return {};
    for (const Category& c : kCategories) {
        db::Query* q = lookupStatement(QStringLiteral("select * from ") + QLatin1String(c.table) +
                                           QStringLiteral(" where treeid = "),
                                       treeId);
        if (!q)
            continue;
        // Read everything before the walk, which reuses the same query.
        const QString name = recordName(c, fieldsOf(q, nameColumns(c)));
        const QString parent = q->fieldByName(QStringLiteral("TREEPID"))->asString();
        return QLatin1String(c.prefix) + FormNodeDatabasePath(parent) + name;
    }
    db::Query* q = lookupStatement(QStringLiteral("select count (*) cc from treedb where treeid = "), treeId);
    if (q && q->fieldByName(QStringLiteral("cc"))->asString() != QLatin1String("0"))
        return kTreeNodePrefix + FormNodeDatabasePath(treeId);
    return {};
}

std::vector<QString> HitDisplayPaths(const std::vector<SearchHit>& hits, int width, NodeReading reading,
                                     const Heartbeat& alive)
{
    constexpr int kCategoryCount = static_cast<int>(std::size(kCategories));
    // For each TREEID, the first category table known to hold it: that of its first record among the hits.
    QHash<QString, int> firstHeld;
    for (const SearchHit& hit : hits) {
        if (hit.treeId.isEmpty())
            continue;
        const int category = hit.table >= 1 ? hit.table - 1 : kCategoryCount;
        auto it = firstHeld.find(hit.treeId);
        if (it == firstHeld.end())
            firstHeld.insert(hit.treeId, category);
        else
            *it = std::min(*it, category);
    }

    // An earlier category table may hold the TREEID too, and then decides, with the first of its rows.
    QHash<QString, Record> records;
    for (int c = 0; c < kCategoryCount; ++c) {
        beat(alive);
        QSet<QString> unknown;
        for (auto it = firstHeld.constBegin(); it != firstHeld.constEnd(); ++it)
            if (*it > c && !records.contains(it.key()))
                unknown.insert(it.key());
        if (unknown.isEmpty())
            continue;
        const QSet<QString> held = idsHeldBy(kCategories[c], unknown);
        if (held.isEmpty())
            continue;
        db::Query q;
        q.setTransaction(dmMain->trTreeDB);
        q.setSql(QStringLiteral("select treepid, ") + nameColumns(kCategories[c]).join(QStringLiteral(", ")) +
                 QStringLiteral(" from ") + QLatin1String(kCategories[c].table) + QStringLiteral(" where treeid = :id"));
        const QStringList names = nameColumns(kCategories[c]);
        for (const QString& id : held) {
            q.close();
            q.setParam(QStringLiteral("id"), idValue(id));
            q.open();
            if (!q.eof())
                records.insert(id, Record{&kCategories[c], q.field(0)->asString(), recordName(kCategories[c], fieldsOf(&q, names))});
        }
    }
    // Otherwise the hit's own row decides.
    for (const SearchHit& hit : hits)
        if (hit.table >= 1 && !hit.treeId.isEmpty() && !records.contains(hit.treeId) &&
            firstHeld.value(hit.treeId) == hit.table - 1)
            records.insert(hit.treeId, Record{&kCategories[hit.table - 1], hit.parent, hit.name});

    beat(alive);
    // Every folder that holds a record, and every tree node hit.
    QSet<QString> nodes;
    for (auto it = firstHeld.constBegin(); it != firstHeld.constEnd(); ++it) {
        auto record = records.constFind(it.key());
        nodes.insert(record == records.constEnd() ? it.key() : record->parent);
    }
    NodeRows rows(reading);
    rows.read(nodes);
    beat(alive);

    // The backslash before a name goes with it, so that a cut path shows "...\Name".
    auto fit = [width](const QString& start, const QString& name) {
        if (start.endsWith(kSeparator))
            return FitDisplayPath(start.chopped(1), kSeparator + name, width);
        return FitDisplayPath(start, name, width);
    };
    QHash<QString, QString> byId;
    byId.reserve(firstHeld.size());
    for (auto it = firstHeld.constBegin(); it != firstHeld.constEnd(); ++it) {
        const QString& id = it.key();
        auto record = records.constFind(id);
        if (record != records.constEnd()) {
            byId.insert(id, fit(QLatin1String(record->category->prefix) + rows.namePath(record->parent), record->name));
        } else if (const std::optional<Node> node = rows.row(id)) {
            // A tree node's own name, with its backslash, ends its path.
            const QString path = rows.namePath(id);
            const qsizetype own = node->name.size() + 1;
            byId.insert(id, fit(kTreeNodePrefix + path.left(path.size() - own), path.right(own)));
        }
    }
    std::vector<QString> paths;
    paths.reserve(hits.size());
    for (const SearchHit& hit : hits)
        paths.push_back(byId.value(hit.treeId));
    return paths;
}

} // namespace search

#include "DiskPaths.h"

#include "datastore/SqlQuoting.h"
#include "datastore/TdmMain.h"
#include "platform/db/Query.h"

#include <QSet>

#include <functional>
#include <vector>

namespace catalogue {

namespace {

const QString kVolumeNode = QStringLiteral("212");

void openOn(db::Query* query, const QString& statement, const QString& value)
{
    query->close();
    query->setSql(statement + datastore::sqlLiteral(value));
    query->open();
}

QString read(db::Query* query, const char* field)
{
    return query->fieldByName(QLatin1String(field))->asString();
}

/// What the walk reads of a node of TREEDB.
struct Node
{
    QString type;
    QString name;
    QString parent;
};

/// Reads the node with this TREEID into the given Node; false when it has no row.
using NodeLookup = std::function<bool(const QString& treeId, Node& node)>;

/// The names of the folder nodes from the volume node down to the node `parent`, each followed by "/":
/// nothing when the chain reaches no volume node (a missing or empty parent, a node met a second time).
/// With `known`, the parts of the nodes met are kept there and the walk stops at a node kept before.
std::optional<QString> folderPart(QString parent, const NodeLookup& lookup,
                                  QHash<QString, std::optional<QString>>* known = nullptr)
{
    std::vector<std::pair<QString, QString>> walked; // ids and names from `parent` up
    QSet<QString> visited;
    std::optional<QString> top;                      // the part above the last node walked
    for (;;) {
        if (known) {
            auto it = known->constFind(parent);
            if (it != known->constEnd()) {
                top = *it;
                break;
            }
        }
        if (parent.isEmpty() || visited.contains(parent))
            break;
        visited.insert(parent);
        Node node;
        if (!lookup(parent, node))
            break;
        if (node.type == kVolumeNode) {
            top = QString();
            if (known)
                known->insert(parent, top);
            break;
        }
        walked.emplace_back(parent, node.name);
        parent = node.parent;
    }
    std::optional<QString> part = top;
    for (auto it = walked.rbegin(); it != walked.rend(); ++it) {
        if (part)
            *part += it->second + QLatin1Char('/');
        if (known)
            known->insert(it->first, part);
    }
    return part;
}

/// The walk on one of the data module's shared queries, each step a statement of its own.
NodeLookup sharedLookup(db::Query* query)
{
    return [query](const QString& treeId, Node& node) {
        openOn(query, QStringLiteral("select * from treedb where treeid = "), treeId);
        if (query->eof())
            return false;
        node = {read(query, "NODETYPEID"), read(query, "NODENAME"), read(query, "TREEPID")};
        return true;
    };
}

QString locationPath(db::Query* query, const QString& volumeId)
{
    openOn(query, QStringLiteral("select * from volumes where volumeid = "), volumeId);
    return read(query, "LOCATIONPATH");
}

std::unique_ptr<db::Query> preparedQuery(const QString& sql)
{
    auto query = std::make_unique<db::Query>();
    query->setTransaction(dmMain->trTreeDB);
    query->setSql(sql);
    return query;
}

/// Opens a prepared single-row lookup for a TREEID or VOLUMEID. Identifiers come from integer columns;
/// anything else goes as text and meets the same conversion error as the literal would.
void openFor(db::Query* query, const QString& id)
{
    query->close();
    bool numeric = false;
    const qint64 value = id.toLongLong(&numeric);
    query->setParam(QStringLiteral("id"), numeric ? QVariant(value) : QVariant(id));
    query->open();
}

} // namespace

QString FormTreeFilePath(const QString& fileTreeId)
{
    db::Query* query = dmMain->fqryFormFilepath;
    openOn(query, QStringLiteral("select * from treefiles where treeid = "), fileTreeId);
    if (query->eof())
        return {};
    const QString name = read(query, "FILENAME");
    const QString volume = read(query, "VOLUMEID");
    const std::optional<QString> folders = folderPart(read(query, "TREEPID"), sharedLookup(query));
    if (!folders)
        return {};
    return locationPath(query, volume) + *folders + name;
}

QString FormTreePath(const QString&)
{
    db::Table* tree = dmMain->ftbTree;
    if (tree->fieldByName(QStringLiteral("NODETYPEID"))->asString() == kVolumeNode)
        return dmMain->ftbVolumes->fieldByName(QStringLiteral("LOCATIONPATH"))->asString();
    const QString volume = tree->fieldByName(QStringLiteral("VOLUMEID"))->asString();
    const QString name = tree->fieldByName(QStringLiteral("NODENAME"))->asString();
    db::Query* query = dmMain->fqryFormNodePath;
    const std::optional<QString> folders =
        folderPart(tree->fieldByName(QStringLiteral("TREEPID"))->asString(), sharedLookup(query));
    if (!folders)
        return {};
    return locationPath(query, volume) + *folders + name;
}

FilePaths::FilePaths()
    : m_file(preparedQuery(QStringLiteral("select filename, volumeid, treepid from treefiles where treeid = :id"))),
      m_node(preparedQuery(QStringLiteral("select nodetypeid, nodename, treepid from treedb where treeid = :id"))),
      m_volume(preparedQuery(QStringLiteral("select locationpath from volumes where volumeid = :id")))
{
}

FilePaths::~FilePaths() = default;

QString FilePaths::path(const QString& fileTreeId)
{
    openFor(m_file.get(), fileTreeId);
    if (m_file->eof())
        return {};
    const QString name = m_file->field(0)->asString();
    const QString volume = m_file->field(1)->asString();
    const QString parent = m_file->field(2)->asString();
    m_file->close();
    const std::optional<QString> folders = folderPart(parent);
    if (!folders)
        return {};
    return location(volume) + *folders + name;
}

std::optional<QString> FilePaths::folderPart(const QString& parent)
{
    db::Query* node = m_node.get();
    const NodeLookup lookup = [node](const QString& treeId, Node& found) {
        openFor(node, treeId);
        if (node->eof())
            return false;
        found = {node->field(0)->asString(), node->field(1)->asString(), node->field(2)->asString()};
        node->close();
        return true;
    };
    return catalogue::folderPart(parent, lookup, &m_folders);
}

QString FilePaths::location(const QString& volumeId)
{
    auto it = m_locations.constFind(volumeId);
    if (it != m_locations.constEnd())
        return *it;
    openFor(m_volume.get(), volumeId);
    // A volume without its row has an empty location, as the single lookup reads it.
    const QString path = m_volume->eof() ? QString() : m_volume->field(0)->asString();
    m_volume->close();
    m_locations.insert(volumeId, path);
    return path;
}

} // namespace catalogue

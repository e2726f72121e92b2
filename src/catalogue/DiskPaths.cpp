#include "DiskPaths.h"

#include "datastore/SqlQuoting.h"
#include "datastore/TdmMain.h"
#include "platform/db/Query.h"

#include <QSet>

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

/// Puts before path the names of the folder nodes from `parent` up to the volume node, each followed
/// by "/". False when the chain reaches no volume node: a missing row, or a node met a second time.
bool prependFolderNames(db::Query* query, QString parent, QString& path)
{
    QSet<QString> visited;
    for (;;) {
        if (parent.isEmpty() || visited.contains(parent))
            return false;
        visited.insert(parent);
        openOn(query, QStringLiteral("select * from treedb where treeid = "), parent);
        if (query->eof())
            return false;
        if (read(query, "NODETYPEID") == kVolumeNode)
            return true;
        path = read(query, "NODENAME") + QLatin1Char('/') + path;
        parent = read(query, "TREEPID");
    }
}

QString locationPath(db::Query* query, const QString& volumeId)
{
    openOn(query, QStringLiteral("select * from volumes where volumeid = "), volumeId);
    return read(query, "LOCATIONPATH");
}

} // namespace

QString FormTreeFilePath(const QString& fileTreeId)
{
    db::Query* query = dmMain->fqryFormFilepath;
    openOn(query, QStringLiteral("select * from treefiles where treeid = "), fileTreeId);
    if (query->eof())
        return {};
    QString path = read(query, "FILENAME");
    QString volume = read(query, "VOLUMEID");
    if (!prependFolderNames(query, read(query, "TREEPID"), path))
        return {};
    return locationPath(query, volume) + path;
}

QString FormTreePath(const QString&)
{
    db::Table* tree = dmMain->ftbTree;
    QString volume = tree->fieldByName(QStringLiteral("VOLUMEID"))->asString();
    QString parent = tree->fieldByName(QStringLiteral("TREEPID"))->asString();
    QString path = tree->fieldByName(QStringLiteral("NODENAME"))->asString();
    if (tree->fieldByName(QStringLiteral("NODETYPEID"))->asString() == kVolumeNode)
        return dmMain->ftbVolumes->fieldByName(QStringLiteral("LOCATIONPATH"))->asString();
    db::Query* query = dmMain->fqryFormNodePath;
    if (!prependFolderNames(query, parent, path))
        return {};
    return locationPath(query, volume) + path;
}

} // namespace catalogue

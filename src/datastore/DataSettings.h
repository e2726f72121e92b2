#pragma once

#include <QString>

namespace datastore {

/// Where the two database files live and how the connections log in.
/// Sources, strongest first: the environment variable TAMBRIX_DATA (data folder), the settings file
/// (QSettings organisation "tambrix", application "tambrix": keys data/folder, database/user,
/// database/role, database/password, database/server), then the defaults.
struct DataSettings
{
    /// The data folder, or for a server "host:/folder" (files are then not copied).
    QString dataFolder;
    QString user;
    QString role;
    QString password;

    /// The settings in force for this process.
    static DataSettings load();
    /// The default data folder: $XDG_DATA_HOME/tambrix (usually ~/.local/share/tambrix).
    static QString defaultDataFolder();

    /// The connection name of a file in the data folder ("/path/treedb.gdb" or "host:/path/treedb.gdb").
    QString databaseName(const QString& fileName) const;
    /// True when the files are reached through a Firebird server.
    bool usesServer() const;
};

/// When the data folder holds neither treedb.gdb nor blobsdb.gdb, copies the shipped pair there, all or
/// nothing: both under temporary names of their own, then both renamed. Starts at the same time take turns: a
/// second one finds the pair the first one made. A folder holding only one of the two is refused with a message
/// naming the missing file, unless a copy that ended between its two renames left the other under its
/// temporary name: that one is renamed into place when it is whole, else copied again.
/// The shipped pair is looked up in TAMBRIX_SHIPPED_DATA, then beside the executable (../data,
/// ../../data, ../share/tambrix). Throws std::runtime_error with a readable text on failure.
void ensureDataFiles(const DataSettings& settings);
/// The folder holding the shipped pair, or an empty text when none is found.
QString shippedDataFolder();

} // namespace datastore

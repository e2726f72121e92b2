/*
 * Describes the tables of the two Firebird databases, tree and blobs, as fixed data, and turns a
 * definition into the SQL that creates it. Each list is built once, on its first call, into a
 * function-local static, so the references and pointers handed out stay valid to the end of the
 * program. findTable searches the tree list, then the blobs list, then the album table that only
 * an update step creates. treeIdDescendingIndex finds its table through findTable, and
 * createStatements passes every column and index column name through quotedColumn.
 */
#include "Schema.h"

#include <stdexcept>
#include <string>

namespace datastore {

namespace {

// Types used by many columns. createStatements writes each text unchanged after the column name,
// so it must be valid Firebird DDL. kFlag holds one character, such as the SEARCH_RESULT mark that
// the search filters compare with '1'.
constexpr const char* kInt = "INTEGER";
constexpr const char* kSmall = "SMALLINT";
constexpr const char* kBig = "BIGINT";
constexpr const char* kBlob = "BLOB SUB_TYPE 0";
constexpr const char* kFlag = "VARCHAR(1)";

// Tables are listed in the order findTable scans them. Every index marked descending here is on
// TREEID, and each table named by treeIdDescendingIndex's callers has one.
std::vector<TableDef> makeTreeTables()
{
    // Each entry reads {name, columns, indexes}. A column's third value true adds NOT NULL, and
    // only the key columns of PROGRAM_PARAMS use it. An index's third value true makes it
    // DESCENDING, and tables given {} get no index.
    return {
        {"TREEDB",
         {{"TREEID", kInt}, {"TREEPID", kInt}, {"NODENAME", "VARCHAR(255)"}, {"NODETYPEID", kInt},
          {"VOLUMEID", kInt}, {"ICONID", kInt}, {"DELETING", kFlag}, {"SEARCH_RESULT", kFlag}},
         // The search-result index keeps the filtered result tree cheap to open on a large catalogue.
         {{"TREEDBTREEID", "TREEID"},
          {"TREEDBTREEPID", "TREEPID"},
          {"TREEDBSEARCHRESULT", "SEARCH_RESULT"},
          {"TREEDBTREEIDDESC", "TREEID", true}}},
        {"NODETYPES",
         {{"NODETYPEID", kInt}, {"NODETYPEPID", kInt}, {"DESCRIPTION", "VARCHAR(30)"}, {"ICONID", kInt},
          {"DELETING", kFlag}, {"INSERTING", kFlag}, {"MOVING", kFlag}},
         {{"NODETYPEID", "NODETYPEID"}}},
        {"TREEPEOPLE",
         {{"TREEID", kInt},           {"TREEPID", kInt},           {"FNAME", "VARCHAR(20)"},
          {"SNAME", "VARCHAR(20)"},   {"FAMYLY", "VARCHAR(20)"},   {"PICTURE", kBlob},
          {"DDATE", "VARCHAR(4)"},    {"SEX", "VARCHAR(1)"},       {"COUNTRYID", kInt},
          {"TOWN", "VARCHAR(50)"},    {"POSTCODE", "VARCHAR(10)"}, {"STREET", "VARCHAR(100)"},
          {"STREETNUM", "VARCHAR(10)"}, {"EMAIL1", "VARCHAR(100)"}, {"EMAIL2", "VARCHAR(100)"},
          {"PERSURL", "VARCHAR(200)"}, {"ICQNUM", "VARCHAR(20)"},  {"HOMEPHONE1", "VARCHAR(30)"},
          {"HOMEPHONE2", "VARCHAR(30)"}, {"WORKPHONE1", "VARCHAR(30)"}, {"WORKPHONE2", "VARCHAR(30)"},
          {"GSM", "VARCHAR(20)"},     {"PAGER", "VARCHAR(20)"},    {"SEARCH_RESULT", kFlag}},
         {{"TREEPEOPLETREEPID", "TREEPID"}, {"TREEPEOPLETREEID", "TREEID"}, {"TREEPEOPLETREEIDDESC", "TREEID", true}}},
        {"TREEURLS",
         {{"TREEID", kInt}, {"TREEPID", kInt}, {"URL", "VARCHAR(500)"}, {"ICONID", kInt}, {"PICTURE", kBlob},
          {"BIG_PICTURE", kBlob}, {"DESCRIPTION", "VARCHAR(300)"}, {"SEARCH_RESULT", kFlag}},
         {{"TREEURLSTREEPID", "TREEPID"}, {"TREEURLSTREEID", "TREEID"}, {"TREEURLSTREEIDDESC", "TREEID", true}}},
        {"TREETEXTS",
         {{"TREEID", kInt}, {"TREEPID", kInt}, {"TEXTS", kBlob}, {"TITLE", "VARCHAR(50)"},
          {"DESCRIPTION", "VARCHAR(150)"}, {"SEARCH_RESULT", kFlag}},
         {{"TREETEXTSTREEPID", "TREEPID"}, {"TREETEXTSTREEID", "TREEID"}, {"TREETEXTSTREEIDDESC", "TREEID", true}}},
        {"TREEBOOKS",
         {{"TREEID", kInt}, {"TREEPID", kInt}, {"BNAME", "VARCHAR(100)"}, {"AUTOR", "VARCHAR(100)"},
          {"RATING", kSmall}, {"DESCRIPTION", "VARCHAR(300)"}, {"SEARCH_RESULT", kFlag}},
         // Indexed like the other category tables, so that a folder's records are found without a scan.
         {{"TREEBOOKSTREEPID", "TREEPID"}, {"TREEBOOKSTREEID", "TREEID"}, {"TREEBOOKSTREEIDDESC", "TREEID", true}}},
        {"TREENOTES",
         {{"TREEID", kInt}, {"TREEPID", kInt}, {"NOTES", "VARCHAR(500)"}, {"DESCRIPTION", "VARCHAR(80)"},
          {"SEARCH_RESULT", kFlag}},
         {{"TREENOTESTREEPID", "TREEPID"}, {"TREENOTESTREEID", "TREEID"}, {"TREENOTESTREEIDDESC", "TREEID", true}}},
        {"TREEPASSWORDS",
         {{"TREEID", kInt}, {"TREEPID", kInt}, {"URLS", "VARCHAR(300)"}, {"USERNAMES", "VARCHAR(50)"},
          {"PASSWORDIMAGE", kBlob}, {"PASSWORDS", "VARCHAR(300)"}, {"DESCRIPTION", "VARCHAR(150)"},
          {"SEARCH_RESULT", kFlag}},
         {{"TREEPASSWORDSTREEPID", "TREEPID"}, {"TREEPASSWORDSTREEID", "TREEID"}, {"TREEPASSWORDSTREEIDDESC", "TREEID", true}}},
        {"TREEMOVIES",
         {{"TREEID", kInt},
          {"TREEPID", kInt},
          {"TITLE", "VARCHAR(100)"},
          {"TRANSLATEDTITLE", "VARCHAR(100)"},
          {"MEDIA", kSmall},
          {"DIRECTOR", "VARCHAR(100)"},
          {"PRODUCER", "VARCHAR(100)"},
          {"CATEGORY", kSmall},
          {"YEARS", "VARCHAR(4)"},
          {"LENGTHMIN", kSmall},
          {"MOVIEURL", "VARCHAR(200)"},
          {"COMMNENT", "VARCHAR(400)"},
          {"KBPS", kInt},
          {"FILESIZE", kInt},
          {"SUBTITLES", "VARCHAR(10)"},
          {"MEDIASCOUNT", kInt},
          {"DATE_SAVED", "DATE"},
          {"VIDEO_FORMAT", kSmall},
          {"CODEC", kSmall},
          {"FRAME_RATE", kSmall},
          {"RATING", kSmall},
          {"AUDIO_FORMAT", kSmall},
          {"RESOLUTION", kSmall},
          {"DESCRIPTION", "VARCHAR(500)"},
          {"SEARCH_RESULT", kFlag}},
         {{"TREEMOVIESTREEPID", "TREEPID"}, {"TREEMOVIESTREEID", "TREEID"}, {"TREEMOVIESTREEIDDESC", "TREEID", true}}},
        {"TREEFILES",
         {{"TREEID", kInt}, {"TREEPID", kInt}, {"FILENAME", "VARCHAR(255)"}, {"FILETYPEID", kInt},
          {"FILEDATE", "VARCHAR(20)"}, {"FILESIZE", kBig}, {"ICONID", kInt}, {"VOLUMEID", kInt},
          {"DESCRIPTION", "VARCHAR(255)"}, {"DONE", kFlag}, {"SEARCH_RESULT", kFlag}},
         // The search-result index lets the tree search clear and follow its marks without reading every file.
         {{"TREEFILESTREEPID", "TREEPID"},
          {"TREEFILESTREEID", "TREEID"},
          {"TREEFILESSEARCHRESULT", "SEARCH_RESULT"},
          {"TREEFILESTREEIDDESC", "TREEID", true}}},
        {"VOLUMES",
         {{"VOLUMEID", kInt}, {"MEDIAID", kInt}, {"DESCRIPTION", "VARCHAR(50)"}, {"DATESCANNED", "VARCHAR(10)"},
          {"VOLUMESIZE", kBig}, {"FILESCOUNT", kInt}, {"FOLDERSCOUNT", kInt}, {"LOCATIONLETTER", "VARCHAR(2)"},
          {"LOCATIONPATH", "VARCHAR(255)"}, {"ICONID", kInt}},
         {{"VOLUMEID", "VOLUMEID"}}},
        {"COUNTRYES", {{"COUNTRYID", kInt}, {"CNAME", "VARCHAR(100)"}}, {}},
        {"MEDIA_TYPE", {{"ID_MEDIA", kSmall}, {"DESCRIPTION", "VARCHAR(33)"}}, {}},
        {"MOVIE_CATEGORIES", {{"ID_CATEGORY", kSmall}, {"DESCRIPTION", "VARCHAR(50)"}}, {}},
        {"VIDEO_FORMAT", {{"ID_VIDEO_FORMAT", kSmall}, {"DESCRIPTION", "VARCHAR(10)"}}, {}},
        {"MOVIE_CODECS", {{"ID_CODEC", kSmall}, {"DESCRIPTION", "VARCHAR(10)"}}, {}},
        {"MOVIE_FRAME_RATES", {{"ID_FRAME_RATE", kSmall}, {"FRAME_RATE", "VARCHAR(20)"}}, {}},
        {"MOVIE_RATING", {{"ID_MOVIE_RATING", kSmall}, {"DESCRIPTION", "VARCHAR(30)"}}, {}},
        {"AUDIO_FORMAT", {{"ID_AUDIO_FORMAT", kSmall}, {"DESCRIPTION", "VARCHAR(30)"}}, {}},
        {"VIDEO_RESOLUTION", {{"ID_VIDEO_RESOLUTION", kSmall}, {"RESOLUTION", "VARCHAR(20)"}}, {}},
        {"PROGRAM_PARAMS",
         {{"TREEID", kSmall, true}, {"TREEPID", kSmall, true}, {"PNAME", "VARCHAR(33)", true},
          {"DESCRIPTION", "VARCHAR(100)"}, {"ICONID", kSmall}, {"LABEL_TEXT", "VARCHAR(30)"}, {"TAB_INDEX", kSmall}},
         {}},
        // FOUNDEDNODENAME receives whole text documents, so it is a text blob; FOUNDEDNODEPATH is ordered by.
        {"SEARCHDATABASERESULT",
         {{"TREEID", kInt}, {"TREEPID", kInt}, {"FOUNDEDNODENAME", "BLOB SUB_TYPE 1"},
          {"FOUNDEDNODEPATH", "VARCHAR(2000)"}},
         {}},
        {"MAXTREEID", {{"MAXTREEID", kInt}}, {}},
        {"READYDBUPDATES", {{"UPDATEID", kInt}, {"UPDATESQL", "VARCHAR(1000)"}, {"UPDATENOTE", "VARCHAR(200)"}}, {}},
    };
}

// The blobs database keeps its own READYDBUPDATES, since each database logs its own update steps.
// The definition equals the tree one, and findTable looks in the tree list first, so it returns
// the tree one for that name.
std::vector<TableDef> makeBlobsTables()
{
    return {
        {"TREEOBJECTFILES",
         {{"TREEID", kInt}, {"TREEPID", kInt}, {"OBJECTNAME", "VARCHAR(100)"}, {"OBJECTDATA", kBlob},
          {"DESTINATIONPATH", "VARCHAR(300)"}, {"SIZEOBJECT", kInt}, {"FILETYPEID", kInt}},
         {{"TREEOBJECTFILESID", "TREEID"}, {"TREEOBJECTFILESPID", "TREEPID"}}},
        {"TREEIMAGEFILES",
         {{"TREEID", kInt}, {"TREEPID", kInt}, {"IMAGEDATA", kBlob}, {"XSIZE", kSmall}, {"YSIZE", kSmall},
          {"SIZEBITES", kInt}, {"FILETYPEID", kInt}},
         {{"TREEIMAGEFILESID", "TREEID"}, {"TREEIMAGEFILESPID", "TREEPID"}}},
        {"TREEMP3ID3V11",
         {{"TREEID", kInt}, {"TREEPID", kInt}, {"ALBUM_NAME", "VARCHAR(100)"}, {"ARTIST_NAME", "VARCHAR(100)"},
          {"MP3_COMMENT", "VARCHAR(500)"}, {"FILE_NAME", "VARCHAR(255)"}, {"MP3_GENRE", "VARCHAR(50)"},
          {"SONG_NAME", "VARCHAR(200)"}, {"SONG_YEAR", "VARCHAR(15)"}, {"SEARCH_RESULT", kFlag}},
         // The tag scan replaces a file's tags by its TREEID.
         {{"TREEMP3ID3V11TREEID", "TREEID"}}},
        {"READYDBUPDATES", {{"UPDATEID", kInt}, {"UPDATESQL", "VARCHAR(1000)"}, {"UPDATENOTE", "VARCHAR(200)"}}, {}},
    };
}

} // namespace

const std::vector<TableDef>& treeTables()
{
    // C++ initialises this exactly once, even when threads race on the first call. Later calls
    // return the same vector, so pointers into it from findTable stay valid.
    static const std::vector<TableDef> tables = makeTreeTables();
    return tables;
}

const std::vector<TableDef>& blobsTables()
{
    // Same lifetime as treeTables: built on the first call and kept.
    static const std::vector<TableDef> tables = makeBlobsTables();
    return tables;
}

// Kept out of treeTables because the shipped tree database lacks this table. The columns match the
// CREATE TABLE of the tree update step that makes it, and its TREEID indexes come from later
// update steps, so none are listed here. findTable still finds it by name.
const TableDef& contactPicsTable()
{
    static const TableDef table{"TREEPEOPLE_PICS",
                                {{"TREEID", kInt},
                                 {"TREEPID", kInt},
                                 {"PIC_ORIGINAL", "BLOB SUB_TYPE 0 SEGMENT SIZE 80"},
                                 {"PIC_THUMB", "BLOB SUB_TYPE 0 SEGMENT SIZE 80"},
                                 {"DATE_ENTER", "DATE"},
                                 {"DESCRIPTION", "VARCHAR(200)"}},
                                {}};
    return table;
}

const std::vector<const char*>& treeIdTables()
{
    // TREEDB comes first. Every name must have a descending TREEID index in its definition,
    // because the tree update steps call treeIdDescendingIndex once per name while they are built,
    // and a missing index throws there.
    static const std::vector<const char*> tables{"TREEDB",    "TREEPEOPLE",    "TREEURLS",   "TREETEXTS", "TREEBOOKS",
                                                 "TREENOTES", "TREEPASSWORDS", "TREEMOVIES", "TREEFILES"};
    return tables;
}

// Returns the first index of the table that is descending and on TREEID; for example, TREEBOOKS
// gives TREEBOOKSTREEIDDESC. The table lookup ignores case, but the column must be exactly
// "TREEID". An unknown table, or one without such an index, raises std::logic_error.
const IndexDef& treeIdDescendingIndex(const char* table)
{
    const TableDef* def = findTable(QLatin1String(table));
    if (def)
        for (const IndexDef& i : def->indexes)
            if (i.descending && qstrcmp(i.column, "TREEID") == 0)
                return i;
    throw std::logic_error(std::string("no descending TREEID index on ") + table);
}

const TableDef* findTable(const QString& name)
{
    // Names compare without regard to case, so "treedb" finds TREEDB, and the first match wins. An
    // unknown or empty name gives nullptr, which declarePersistentFields treats as nothing to
    // declare.
    for (const auto* list : {&treeTables(), &blobsTables()})
        for (const TableDef& t : *list)
            if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
                return &t;
    // Checked last, after both shipped lists.
    if (name.compare(QLatin1String(contactPicsTable().name), Qt::CaseInsensitive) == 0)
        return &contactPicsTable();
    return nullptr;
}

// Firebird folds unquoted names to upper case and matches quoted ones exactly, so the quoted form
// is upper-cased to reach the column created as DELETING: "deleting" becomes "DELETING" in double
// quotes. Any other name comes back as given, with its case unchanged.
QString quotedColumn(const QString& name)
{
    // Firebird reserves these two as trigger context words.
    if (name.compare(QLatin1String("DELETING"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("INSERTING"), Qt::CaseInsensitive) == 0)
        return QLatin1Char('"') + name.toUpper() + QLatin1Char('"');
    return name;
}

// The CREATE TABLE statement comes first, followed by one CREATE INDEX per index in definition
// order, which is the order they must run in. COUNTRYES, with no indexes, gives a single
// statement: CREATE TABLE COUNTRYES (COUNTRYID INTEGER, CNAME VARCHAR(100)).
QStringList createStatements(const TableDef& table)
{
    QStringList columns;
    // Each column becomes its name, a space, its type and possibly NOT NULL. For example, the
    // first column of PROGRAM_PARAMS gives TREEID SMALLINT NOT NULL, and the DELETING column of
    // NODETYPES gives "DELETING" VARCHAR(1).
    for (const ColumnDef& c : table.columns)
        columns << quotedColumn(QLatin1String(c.name)) + QLatin1Char(' ') + QLatin1String(c.type) +
                       (c.notNull ? QStringLiteral(" NOT NULL") : QString());
    QStringList statements{QStringLiteral("CREATE TABLE %1 (%2)")
                               .arg(QLatin1String(table.name), columns.join(QStringLiteral(", ")))};
    // A descending index puts DESCENDING after CREATE, and an ascending one gets an empty prefix.
    // TREEDBTREEIDDESC gives CREATE DESCENDING INDEX TREEDBTREEIDDESC ON TREEDB (TREEID), and
    // TREEDBTREEID gives CREATE INDEX TREEDBTREEID ON TREEDB (TREEID).
    for (const IndexDef& i : table.indexes)
        statements << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                          .arg(i.descending ? QStringLiteral("DESCENDING ") : QString(), QLatin1String(i.name),
                               QLatin1String(table.name), quotedColumn(QLatin1String(i.column)));
    return statements;
}

} // namespace datastore

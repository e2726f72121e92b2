#include "TdmMain.h"

#include "Schema.h"
#include "SqlQuoting.h"

#include "platform/db/DbError.h"

TdmMain* dmMain = nullptr;

namespace {

db::FieldKind kindOfType(const QString& type, int& size)
{
    size = 0;
    if (type.startsWith(QLatin1String("VARCHAR"))) {
        size = type.mid(8, type.indexOf(QLatin1Char(')')) - 8).toInt();
        return db::FieldKind::Text;
    }
    if (type == QLatin1String("INTEGER"))
        return db::FieldKind::Integer;
    if (type == QLatin1String("SMALLINT"))
        return db::FieldKind::SmallInt;
    if (type == QLatin1String("BIGINT"))
        return db::FieldKind::BigInt;
    if (type == QLatin1String("DATE"))
        return db::FieldKind::Date;
    if (type.startsWith(QLatin1String("BLOB")))
        return db::FieldKind::Blob;
    return db::FieldKind::Unknown;
}

} // namespace

TdmMain::TdmMain(const datastore::DataSettings& settings, QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dmMain"));
    db::ConnectParams params;
    params.userName = settings.user;
    params.password = settings.password;
    params.roleName = settings.role;

    fbdbTree = new db::Database(this);
    fbdbTree->setObjectName(QStringLiteral("fbdbTree"));
    fbdbTree->setDatabaseName(settings.databaseName(QStringLiteral("treedb.gdb")));
    fbdbTree->setParams(params);
    fbdbBlobs = new db::Database(this);
    fbdbBlobs->setObjectName(QStringLiteral("fbdbBlobs"));
    fbdbBlobs->setDatabaseName(settings.databaseName(QStringLiteral("blobsdb.gdb")));
    fbdbBlobs->setParams(params);

    trTreeDB = new db::Transaction(this);
    trTreeDB->setObjectName(QStringLiteral("trTreeDB"));
    trTreeDB->setDefaultDatabase(fbdbTree);
    trTreeDB->setDefaultAction(db::DefaultAction::CommitRetaining);
    // The blobs transaction works on the blobs database alone: none of its statements touches the tree.
    trBlobsDB = new db::Transaction(this);
    trBlobsDB->setObjectName(QStringLiteral("trBlobsDB"));
    trBlobsDB->setDefaultDatabase(fbdbBlobs);
    trBlobsDB->setDefaultAction(db::DefaultAction::Commit);

    db::DataSource* none = nullptr;
    db::Database* tree = fbdbTree;
    db::Database* blobs = fbdbBlobs;

    ftbTree = table("ftbTree", "TREEDB", tree, dsTree, "dsTree");
    ftbTree->setOrderBy(QStringLiteral("TREEID"));
    ftbNodeTypes = table("ftbNodeTypes", "NODETYPES", tree, dsNodeTypes, "dsNodeTypes");
    ftbNodeTypes->setMasterSource(dsTree, QStringLiteral("NODETYPEID"), QStringLiteral("NODETYPEID"));
    ftbGetChildNode = table("ftbGetChildNode", "NODETYPES", tree, none, nullptr);
    ftbGetChildNode->setMasterSource(dsNodeTypes, QStringLiteral("NODETYPEID"), QStringLiteral("NODETYPEPID"));

    struct Detail
    {
        db::Table*& table;
        const char* name;
        const char* tableName;
        db::DataSource*& source;
        const char* sourceName;
    };
    for (const Detail& d : {Detail{ftbContacts, "ftbContacts", "TREEPEOPLE", dsContacts, "dsContacts"},
                            Detail{ftbUrls, "ftbUrls", "TREEURLS", dsUrls, "dsUrls"},
                            Detail{ftbTreeTexts, "ftbTreeTexts", "TREETEXTS", dsTreeTexts, "dsTreeTexts"},
                            Detail{ftbBooks, "ftbBooks", "TREEBOOKS", dsBooks, "dsBooks"},
                            Detail{ftbNotes, "ftbNotes", "TREENOTES", dsNotes, "dsNotes"},
                            Detail{ftbPasswords, "ftbPasswords", "TREEPASSWORDS", dsPasswords, "dsPasswords"},
                            Detail{ftbMovies, "ftbMovies", "TREEMOVIES", dsMovies, "dsMovies"},
                            Detail{ftbFiles, "ftbFiles", "TREEFILES", dsFiles, "dsFiles"}}) {
        d.table = table(d.name, d.tableName, tree, d.source, d.sourceName);
        d.table->setMasterSource(dsTree, QStringLiteral("TREEID"), QStringLiteral("TREEPID"));
    }
    ftbVolumes = table("ftbVolumes", "VOLUMES", tree, dsVolumes, "dsVolumes");
    ftbVolumes->setMasterSource(dsTree, QStringLiteral("VOLUMEID"), QStringLiteral("VOLUMEID"));
    ftbContactPics = table("ftbContactPics", "TREEPEOPLE_PICS", tree, dsContactPics, "dsContactPics");
    ftbContactPics->setMasterSource(dsContacts, QStringLiteral("TREEID;TREEPID"), QStringLiteral("TREEID;TREEPID"));
    ftbCountries = table("ftbCountries", "COUNTRYES", tree, dsCountries, "dsCountries");
    ftbCountriesParam = table("ftbCountriesParam", "COUNTRYES", tree, dsCountriesParam, "dsCountriesParam");
    ftbMediaTypes = table("ftbMediaTypes", "MEDIA_TYPE", tree, dsMediaTypes, "dsMediaTypes");
    ftbMovieCategories = table("ftbMovieCategories", "MOVIE_CATEGORIES", tree, dsMovieCategories, "dsMovieCategories");
    ftbVideoFormat = table("ftbVideoFormat", "VIDEO_FORMAT", tree, dsVideoFormat, "dsVideoFormat");
    ftbCodecs = table("ftbCodecs", "MOVIE_CODECS", tree, dsCodecs, "dsCodecs");
    ftbFrameRates = table("ftbFrameRates", "MOVIE_FRAME_RATES", tree, dsFrameRates, "dsFrameRates");
    ftbMovieRating = table("ftbMovieRating", "MOVIE_RATING", tree, dsMovieRating, "dsMovieRating");
    ftbAudioFormat = table("ftbAudioFormat", "AUDIO_FORMAT", tree, dsAudioFormat, "dsAudioFormat");
    ftbVideoResolution = table("ftbVideoResolution", "VIDEO_RESOLUTION", tree, dsVideoResolution, "dsVideoResolution");
    ftbProgramParams = table("ftbProgramParams", "PROGRAM_PARAMS", tree, dsProgramParams, "dsProgramParams");

    const QString searchFilter = QStringLiteral("SEARCH_RESULT='1'");
    ftbSearchResultsTree = table("ftbSearchResultsTree", "TREEDB", tree, dsSearchResultsTree, "dsSearchResultsTree");
    ftbSearchResultsTree->setFilter(searchFilter);
    ftbSearchResultsTree->setFiltered(true);
    for (const Detail& d : {Detail{ftbc, "ftbc", "TREEPEOPLE", dsc, "dsc"}, Detail{ftbu, "ftbu", "TREEURLS", dsu, "dsu"},
                            Detail{ftbt, "ftbt", "TREETEXTS", dst, "dst"}, Detail{ftbb, "ftbb", "TREEBOOKS", dsb, "dsb"},
                            Detail{ftbn, "ftbn", "TREENOTES", dsn, "dsn"},
                            Detail{ftbp, "ftbp", "TREEPASSWORDS", dsp, "dsp"},
                            Detail{ftbm, "ftbm", "TREEMOVIES", dsm, "dsm"},
                            Detail{ftbf, "ftbf", "TREEFILES", dsf, "dsf"}}) {
        d.table = table(d.name, d.tableName, tree, d.source, d.sourceName);
        d.table->setMasterSource(dsSearchResultsTree, QStringLiteral("TREEID"), QStringLiteral("TREEPID"));
        // The movie result page shows every movie of a marked folder.
        if (d.table != ftbm) {
            d.table->setFilter(searchFilter);
            d.table->setFiltered(true);
        }
    }

    fbtTreeObjects = table("fbtTreeObjects", "TREEOBJECTFILES", blobs, dsTreeObjects, "dsTreeObjects");
    fbtTreeObjects->setMasterSource(dsFiles, QStringLiteral("TREEID"), QStringLiteral("TREEPID"));
    ftbTreeImages = table("ftbTreeImages", "TREEIMAGEFILES", blobs, dsTreeImages, "dsTreeImages");
    ftbTreeImages->setMasterSource(dsFiles, QStringLiteral("TREEID;TREEPID"), QStringLiteral("TREEID;TREEPID"));
    ftbMP3ID3V11 = table("ftbMP3ID3V11", "TREEMP3ID3V11", blobs, dsMP3ID3V11, "dsMP3ID3V11");
    ftbMP3ID3V11->setMasterSource(dsTree, QStringLiteral("TREEID"), QStringLiteral("TREEPID"));

    for (db::Table* t : {ftbContacts, ftbUrls, ftbTreeTexts, ftbBooks, ftbNotes, ftbPasswords, ftbMovies, ftbFiles,
                         ftbProgramParams, ftbSearchResultsTree})
        declarePersistentFields(t);

    ftbContacts->beforePost = [this](db::DataSet& d) { ftbContactsBeforePost(d); };
    ftbUrls->beforePost = [this](db::DataSet& d) { ftbUrlsBeforePost(d); };
    ftbTreeTexts->beforePost = [this](db::DataSet& d) { ftbTreeTextsBeforePost(d); };
    ftbBooks->beforePost = [this](db::DataSet& d) { ftbBooksBeforePost(d); };
    ftbNotes->beforePost = [this](db::DataSet& d) { ftbNotesBeforePost(d); };
    ftbPasswords->beforePost = [this](db::DataSet& d) { ftbPasswordsBeforePost(d); };
    ftbMovies->beforePost = [this](db::DataSet& d) { ftbMoviesBeforePost(d); };
    ftbFiles->beforePost = [this](db::DataSet& d) { ftbFilesBeforePost(d); };
    ftbTreeImages->beforeOpen = [this](db::DataSet& d) { ftbTreeImagesBeforeOpen(d); };

    GetNewTreeID = query("GetNewTreeID", tree);
    GetNewVolumeID = query("GetNewVolumeID", tree);
    IBQuery1 = query("IBQuery1", tree);
    IBQuery1->setSql(QStringLiteral("select * from treedb"));
    fqryUpdateMaxTreeID = query("fqryUpdateMaxTreeID", tree);
    fqryUpdateMaxTreeID->setSql(QStringLiteral("UPDATE maxtreeid\n  set maxtreeid = maxtreeid + 1"));
    fqryAny = query("fqryAny", tree);
    fqryAny->setSql(QStringLiteral("select * from treefiles"));
    fqryAny->setUnidirectional(true);
    fqryFormFilepath = query("fqryFormFilepath", tree);
    fqryFormNodePath = query("fqryFormNodePath", tree);
    fsqlChaeckAndRepairNodeMoving = query("fsqlChaeckAndRepairNodeMoving", tree);
    sqlOnClick = query("sqlOnClick", tree);
    sqlSearchDatabase = query("sqlSearchDatabase", tree);
    sqlSearchDatabase->setSql(QStringLiteral("select * \nfrom searchdatabaseresult \norder by foundednodepath"));
    fsqlFormNodeFullDBPath = query("fsqlFormNodeFullDBPath", tree);
    UpdateSearchResult = query("UpdateSearchResult", tree);
    sqlMoveTreeItem = query("sqlMoveTreeItem", tree);
    fqryFormNodeTreePathByTreeIDs = query("fqryFormNodeTreePathByTreeIDs", tree);
    sqlNodePathByClicks = query("sqlNodePathByClicks", tree);
    sqlUpdateTreeDatabase = query("sqlUpdateTreeDatabase", tree);
    sqlSearchTemp = query("sqlSearchTemp", tree);
    fqryContactPics = query("fqryContactPics", tree);
    fqryContactPics->setSql(QStringLiteral("select * from TREEPEOPLE_PICS"));
    sqlTemp1 = query("sqlTemp1", tree);
    fqryPicsDBBrowser1 = query("fqryPicsDBBrowser1", blobs);
    fqryMany = query("fqryMany", blobs);
    sqlUpdateBlobsDatabase = query("sqlUpdateBlobsDatabase", blobs);
    IBQuery2 = query("IBQuery2", blobs);

    auto source = [this](const char* name, db::DataSet* dataSet) {
        auto* s = new db::DataSource(this);
        s->setObjectName(QLatin1String(name));
        s->setDataSet(dataSet);
        return s;
    };
    DataSource1 = source("DataSource1", fqryAny);
    dsSearchDatabase = source("dsSearchDatabase", sqlSearchDatabase);
    dsContactPicsBrowser = source("dsContactPicsBrowser", fqryContactPics);
    dsTemp1 = source("dsTemp1", sqlTemp1);
    dsPicsDBBrowser1 = source("dsPicsDBBrowser1", fqryPicsDBBrowser1);

    m_treePostOrder = {ftbTree,           ftbContacts,   ftbUrls,         ftbTreeTexts,       ftbBooks,
                       ftbNotes,          ftbPasswords,  ftbMovies,       ftbFiles,           ftbVolumes,
                       ftbContactPics,    ftbProgramParams, ftbCountries, ftbMediaTypes,      ftbMovieCategories,
                       ftbVideoFormat,    ftbCodecs,     ftbFrameRates,   ftbMovieRating,     ftbAudioFormat,
                       ftbVideoResolution, ftbCountriesParam};
    m_treeReopenOrder = m_treePostOrder;
    for (db::Table* t : {ftbNodeTypes, ftbGetChildNode, ftbSearchResultsTree, ftbc, ftbu, ftbt, ftbb, ftbn, ftbp, ftbm,
                         ftbf})
        m_treeReopenOrder.push_back(t);
    m_blobsOrder = {fbtTreeObjects, ftbTreeImages, ftbMP3ID3V11};

    // The tree database is attached when the module is created; the blobs database at first show.
    fbdbTree->open();
}

TdmMain::~TdmMain()
{
    // Closing the connections ends both transactions by their default action: work since the last
    // commit-and-reopen is committed.
    try {
        fbdbBlobs->close();
    } catch (...) {
    }
    try {
        fbdbTree->close();
    } catch (...) {
    }
    if (dmMain == this)
        dmMain = nullptr;
}

db::Table* TdmMain::table(const char* name, const char* tableName, db::Database* database, db::DataSource*& source,
                          const char* sourceName)
{
    auto* t = new db::Table(this);
    t->setObjectName(QLatin1String(name));
    t->setTableName(QLatin1String(tableName));
    t->setTransaction(database == fbdbTree ? trTreeDB : trBlobsDB);
    if (sourceName) {
        source = new db::DataSource(this);
        source->setObjectName(QLatin1String(sourceName));
        source->setDataSet(t);
    }
    return t;
}

db::Query* TdmMain::query(const char* name, db::Database* database)
{
    auto* q = new db::Query(this);
    q->setObjectName(QLatin1String(name));
    q->setTransaction(database == fbdbTree ? trTreeDB : trBlobsDB);
    return q;
}

void TdmMain::declarePersistentFields(db::Table* t)
{
    const datastore::TableDef* def = datastore::findTable(t->tableName());
    if (!def)
        return;
    for (const datastore::ColumnDef& c : def->columns) {
        int size = 0;
        db::FieldKind kind = kindOfType(QLatin1String(c.type), size);
        t->declareField(QLatin1String(c.name), kind, size, c.notNull);
    }
}

// ---------------------------------------------------------------- before-post stamps

void TdmMain::stampTreeID(db::DataSet& dataSet)
{
    qint64 id = GetLastTreeID().toLongLong() + 1;
    dataSet.fieldByName(QStringLiteral("TREEID"))->setAsString(QString::number(id));
}

void TdmMain::ftbContactsBeforePost(db::DataSet& dataSet) { stampTreeID(dataSet); }
void TdmMain::ftbUrlsBeforePost(db::DataSet& dataSet) { stampTreeID(dataSet); }
void TdmMain::ftbTreeTextsBeforePost(db::DataSet& dataSet) { stampTreeID(dataSet); }
void TdmMain::ftbBooksBeforePost(db::DataSet& dataSet) { stampTreeID(dataSet); }
void TdmMain::ftbNotesBeforePost(db::DataSet& dataSet) { stampTreeID(dataSet); }
void TdmMain::ftbPasswordsBeforePost(db::DataSet& dataSet) { stampTreeID(dataSet); }
void TdmMain::ftbMoviesBeforePost(db::DataSet& dataSet) { stampTreeID(dataSet); }
void TdmMain::ftbFilesBeforePost(db::DataSet&) {}
void TdmMain::ftbTreeImagesBeforeOpen(db::DataSet&) {}

// ---------------------------------------------------------------- start and commit-and-reopen

void TdmMain::StartDatabases()
{
    fbdbTree->open();
    fbdbBlobs->open();
    trTreeDB->start();
    trBlobsDB->start();
    UpdateDatabases();
    SaveAndOpenTreeDatabase();
}

void TdmMain::SaveAndOpenTreeDatabase()
{
    auto postIfEditing = [](db::Table* t) {
        if (t->state() == db::DataSetState::Edit || t->state() == db::DataSetState::Insert)
            t->post();
    };
    auto reopen = [](db::DataSet* d) {
        d->open();
        d->close();
        d->open();
    };
    for (db::Table* t : m_treePostOrder)
        postIfEditing(t);
    trTreeDB->commit();
    for (db::Table* t : m_treeReopenOrder)
        reopen(t);
    fqryUpdateMaxTreeID->open();
    fqryAny->open();
    sqlSearchDatabase->open();
    for (db::Table* t : m_blobsOrder)
        postIfEditing(t);
    trBlobsDB->commit();
    for (db::Table* t : m_blobsOrder)
        reopen(t);
}

// ---------------------------------------------------------------- schema update steps

int TdmMain::readMaxUpdate(db::Query* q)
{
    q->close();
    q->clearSql();
    q->setSql(QStringLiteral("select max ( UPDATEID ) maxupdate from READYDBUPDATES "));
    q->open();
    return static_cast<int>(q->fieldByName(QStringLiteral("maxupdate"))->asInteger());
}

void TdmMain::logUpdateStep(db::Query* q, int k, const QString& statement)
{
    q->close();
    q->clearSql();
    q->setSql(QStringLiteral("Insert into ReadyDBUpdates values ( '") + QString::number(k) + QStringLiteral("'") +
              QStringLiteral(", ") + QStringLiteral("'") + datastore::SearchAndReplace(statement) +
              QStringLiteral("'") + QStringLiteral(", ") + QStringLiteral("'") + QStringLiteral("'") +
              QStringLiteral(")"));
    q->execSql();
}

void TdmMain::UpdateDatabases()
{
    int n = readMaxUpdate(sqlUpdateTreeDatabase);
    UpdateTreeDatabase(n);
    int m = readMaxUpdate(sqlUpdateBlobsDatabase);
    UpdateBlobsDatabase(m);
}

namespace {
const QString kStep1 = QStringLiteral("select max ( UPDATEID ) maxupdate from ReadyDBUpdates ");
const QString kStep2 =
    QStringLiteral("CREATE TABLE TREEPEOPLE_PICS ( TREEID INTEGER, TREEPID INTEGER,PIC_ORIGINAL BLOB SUB_TYPE 0 "
                   "SEGMENT SIZE 80, PIC_THUMB BLOB SUB_TYPE 0 SEGMENT SIZE 80, DATE_ENTER DATE, DESCRIPTION "
                   "VARCHAR(200))");
} // namespace

void TdmMain::UpdateTreeDatabase(int n)
{
    db::Query* q = sqlUpdateTreeDatabase;
    if (n < 1) {
        q->close();
        q->clearSql();
        q->setSql(kStep1);
        q->open();
        logUpdateStep(q, n + 1, kStep1);
    }
    if (n < 2) {
        q->close();
        q->clearSql();
        q->setSql(kStep2);
        q->execSql();
        logUpdateStep(q, 2, kStep2);
    }
}

void TdmMain::UpdateBlobsDatabase(int m)
{
    db::Query* q = sqlUpdateBlobsDatabase;
    if (m < 1) {
        q->close();
        q->clearSql();
        q->setSql(kStep1);
        q->open();
        logUpdateStep(q, m + 1, kStep1);
    }
}

// ---------------------------------------------------------------- identifiers

QString TdmMain::GetLastTreeID()
{
    static const char* const tables[] = {"treedb",    "treepeople",    "treeurls",   "treetexts", "treebooks",
                                         "treenotes", "treepasswords", "treemovies", "treefiles"};
    db::Query* q = GetNewTreeID;
    QString current;
    bool firstAnswer = true;
    for (const char* t : tables) {
        q->close();
        q->clearSql();
        q->setSql(QStringLiteral("SELECT MAX ( TREEID ) maxtreedb FROM ") + QLatin1String(t));
        q->open();
        QString answer = q->fieldByName(QStringLiteral("maxtreedb"))->asString();
        if (firstAnswer) {
            current = answer;
            firstAnswer = false;
            continue;
        }
        if (answer.isEmpty())
            continue;
        if (answer.toLongLong() > current.toLongLong())
            current = answer;
    }
    bool ok = false;
    qint64 value = current.toLongLong(&ok);
    if (!ok)
        throw db::DbError(QStringLiteral("'%1' is not a valid integer value").arg(current));
    return QString::number(value + 1);
}

QString TdmMain::GetLastVolumeID()
{
    db::Query* q = GetNewTreeID;
    q->close();
    q->clearSql();
    q->setSql(QStringLiteral("SELECT MAX ( VOLUMEID ) maxvolumeid FROM VOLUMES"));
    q->open();
    QString text = q->fieldByName(QStringLiteral("maxvolumeid"))->asString();
    if (text.isEmpty())
        text = QStringLiteral("0");
    return QString::number(text.toLongLong() + 1);
}

#include "TdmMain.h"

#include "Schema.h"
#include "SqlQuoting.h"

#include "platform/db/DbError.h"

#include <algorithm>
#include <utility>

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

/// The name by which a server lists the connections of this program.
const QString kProcessName = QStringLiteral("TAMBRIX");
/// How long a statement waits for rows another connection holds: a start or a Save never waits without end.
constexpr int kLockWaitSeconds = 10;

QString alreadyRunningSentence(const db::Database* database)
{
    return QStringLiteral("TAMBRIX is already running on this data folder, or another program has %1 open. Use the "
                          "TAMBRIX window that is open, or close the other program and start TAMBRIX again.")
        .arg(database->databaseName());
}

/// Attaches a database. The engine's texts for the two faults met most at that moment (the file held by
/// another process, a file damaged or cut short) follow a sentence that says what happened and what to do.
void attach(db::Database* database)
{
    try {
        database->open();
    } catch (const db::DbError& error) {
        const QString text = error.message();
        QString sentence;
        if (text.contains(QLatin1String("I/O error during \"lock\" operation")))
            sentence = alreadyRunningSentence(database);
        else if (error.damagedDatabaseFile())
            sentence = QStringLiteral("The database file %1 is damaged or incomplete. Restore it from your copy of "
                                      "the data.")
                           .arg(database->databaseName());
        if (sentence.isEmpty())
            throw;
        throw db::DbError(sentence + QStringLiteral("\n\n") + text, error.errorCode(), error.sqlState(),
                          error.status());
    }
}

/// The embedded engine keeps a second process off a database file; a server lets every client in. There the
/// connections of this program to the tree database tell: one made before this one means another instance is
/// running. (A server drops the connection of an instance that ended without closing it.)
void refuseSecondInstance(db::Database* tree)
{
    db::Transaction probe;
    probe.setDefaultDatabase(tree);
    db::Query earlier;
    earlier.setTransaction(&probe);
    earlier.setSql(QStringLiteral("select count(*) from mon$attachments a join mon$attachments me on "
                                  "me.mon$attachment_id = current_connection where a.mon$attachment_id < "
                                  "me.mon$attachment_id and a.mon$remote_process = me.mon$remote_process"));
    earlier.open();
    const bool running = earlier.field(0)->asInteger() > 0;
    earlier.close();
    probe.commit();
    if (running)
        throw db::DbError(alreadyRunningSentence(tree));
}

} // namespace

TdmMain::TdmMain(const datastore::DataSettings& settings, QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dmMain"));
    db::ConnectParams params;
    params.userName = settings.user;
    params.password = settings.password;
    params.roleName = settings.role;
    params.processName = kProcessName;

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
    trTreeDB->setLockTimeout(kLockWaitSeconds);
    // The blobs transaction works on the blobs database alone: none of its statements touches the tree.
    trBlobsDB = new db::Transaction(this);
    trBlobsDB->setObjectName(QStringLiteral("trBlobsDB"));
    trBlobsDB->setDefaultDatabase(fbdbBlobs);
    trBlobsDB->setDefaultAction(db::DefaultAction::Commit);
    trBlobsDB->setLockTimeout(kLockWaitSeconds);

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
    struct SearchDetail
    {
        Detail detail;
        bool hitsOnly;
    };
    // The movie result page shows every movie of a marked folder; the other pages show hits only.
    for (const SearchDetail& s : {SearchDetail{{ftbc, "ftbc", "TREEPEOPLE", dsc, "dsc"}, true},
                                  SearchDetail{{ftbu, "ftbu", "TREEURLS", dsu, "dsu"}, true},
                                  SearchDetail{{ftbt, "ftbt", "TREETEXTS", dst, "dst"}, true},
                                  SearchDetail{{ftbb, "ftbb", "TREEBOOKS", dsb, "dsb"}, true},
                                  SearchDetail{{ftbn, "ftbn", "TREENOTES", dsn, "dsn"}, true},
                                  SearchDetail{{ftbp, "ftbp", "TREEPASSWORDS", dsp, "dsp"}, true},
                                  SearchDetail{{ftbm, "ftbm", "TREEMOVIES", dsm, "dsm"}, false},
                                  SearchDetail{{ftbf, "ftbf", "TREEFILES", dsf, "dsf"}, true}}) {
        const Detail& d = s.detail;
        d.table = table(d.name, d.tableName, tree, d.source, d.sourceName);
        d.table->setMasterSource(dsSearchResultsTree, QStringLiteral("TREEID"), QStringLiteral("TREEPID"));
        if (s.hitsOnly) {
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
    ftbContacts->afterPost = [this](db::DataSet& d) { ftbContactsAfterPost(d); };
    ftbContactPics->beforePost = [this](db::DataSet& d) { ftbContactPicsBeforePost(d); };
    ftbContacts->beforeDelete = [this](db::DataSet& d) { ftbContactsBeforeDelete(d); };
    ftbContacts->afterDelete = [this](db::DataSet& d) { ftbContactsAfterDelete(d); };
    ftbContacts->beforeInsert = [this](db::DataSet&) { holdAlbumRowWithoutContact(); };
    ftbContacts->afterInsert = [this](db::DataSet&) { giveHeldAlbumRowToNewContact(); };
    // Before any control bound to the texts shows the row reached.
    connect(ftbTreeTexts, &db::DataSet::scrolled, this, &TdmMain::returnToShownText);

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
    m_followStamp = query("followStamp", tree);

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
    attach(fbdbTree);
    try {
        refuseSecondInstance(fbdbTree);
    } catch (...) {
        // Its connection goes at once: the instance already running is the one that counts.
        try {
            fbdbTree->close();
        } catch (...) {
        }
        throw;
    }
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
    db::Field* treeId = dataSet.fieldByName(QStringLiteral("TREEID"));
    const QString before = treeId->asString();
    qint64 id = GetLastTreeID().toLongLong() + 1;
    treeId->setAsString(QString::number(id));
    m_stampedFrom = before;
    m_stampedTo = treeId->asString();
}

void TdmMain::ftbContactsAfterPost(db::DataSet& dataSet)
{
    const QString from = std::exchange(m_stampedFrom, QString());
    const QString to = std::exchange(m_stampedTo, QString());
    if (from.isEmpty() || from == to)
        return;
    // The album rows are the only rows keyed on a record's TREEID (thumbnails, tags and stored contents belong
    // to Files rows, which keep theirs). They move in the transaction of the post, so that both are committed
    // together.
    moveContactAlbum(from, to, dataSet.fieldByName(QStringLiteral("TREEPID"))->asString());
}

void TdmMain::ContactAlbumFollows(const QString& contactTreeId, const QString& folderTreeId)
{
    m_followStamp->close();
    m_followStamp->setSql(QStringLiteral("update TREEPEOPLE_PICS set TREEPID = :folder where TREEID = :id and TREEPID "
                                         "in (select TREEPID from TREEPEOPLE where TREEID = :id)"));
    m_followStamp->setParam(QStringLiteral("folder"), folderTreeId.toLongLong());
    m_followStamp->setParam(QStringLiteral("id"), contactTreeId.toLongLong());
    m_followStamp->execSql();
}

void TdmMain::moveContactAlbum(const QString& from, const QString& to, const QString& treePid)
{
    // By both identifiers: rows of the same TREEID in another folder belong to another contact (one that had
    // this TREEID before), and stay where they are.
    m_followStamp->close();
    m_followStamp->setSql(QStringLiteral(
        "update TREEPEOPLE_PICS set TREEID = :newid where TREEID = :oldid and TREEPID is not distinct from :pid"));
    m_followStamp->setParam(QStringLiteral("newid"), to.toLongLong());
    m_followStamp->setParam(QStringLiteral("oldid"), from.toLongLong());
    m_followStamp->setParam(QStringLiteral("pid"), treePid.isEmpty() ? QVariant() : QVariant(treePid.toLongLong()));
    m_followStamp->execSql();
    // The album has already followed the contact's identifiers, before its rows were there.
    if (ftbContactPics->active())
        ftbContactPics->refresh();
}

void TdmMain::ftbContactsBeforeDelete(db::DataSet& dataSet)
{
    m_goneContactId = dataSet.fieldByName(QStringLiteral("TREEID"))->asString();
    m_goneContactPid = dataSet.fieldByName(QStringLiteral("TREEPID"))->asString();
    // A picture still pending in the album is the going contact's: written as the album follows the next
    // contact, it would be given to that one.
    if (ftbContactPics->state() == db::DataSetState::Insert || ftbContactPics->state() == db::DataSetState::Edit)
        ftbContactPics->cancel();
}

void TdmMain::ftbContactsAfterDelete(db::DataSet&)
{
    const QString id = std::exchange(m_goneContactId, QString());
    const QString pid = std::exchange(m_goneContactPid, QString());
    // A new contact has a TREEID only when rows of its album were written ahead of it.
    if (id.isEmpty())
        return;
    m_followStamp->close();
    m_followStamp->setSql(
        QStringLiteral("delete from TREEPEOPLE_PICS where TREEID = :id and TREEPID is not distinct from :pid"));
    m_followStamp->setParam(QStringLiteral("id"), id.toLongLong());
    m_followStamp->setParam(QStringLiteral("pid"), pid.isEmpty() ? QVariant() : QVariant(pid.toLongLong()));
    m_followStamp->execSql();
}

void TdmMain::ftbContactsBeforePost(db::DataSet& dataSet)
{
    stampTreeID(dataSet);
    // An album row begun while the contact had no TREEID yet links to nothing: it takes the contact's first
    // identifiers before the post lets it be written. (Rows of a contact that had one follow after the post.)
    const bool albumPending =
        ftbContactPics->state() == db::DataSetState::Insert || ftbContactPics->state() == db::DataSetState::Edit;
    if (m_stampedFrom.isEmpty() && albumPending &&
        ftbContactPics->fieldByName(QStringLiteral("TREEID"))->asString().isEmpty()) {
        ftbContactPics->fieldByName(QStringLiteral("TREEID"))->setAsString(m_stampedTo);
        ftbContactPics->fieldByName(QStringLiteral("TREEPID"))
            ->setAsString(dataSet.fieldByName(QStringLiteral("TREEPID"))->asString());
    }
}

void TdmMain::holdAlbumRowWithoutContact()
{
    m_heldAlbumRow.clear();
    db::Table* album = ftbContactPics;
    if (!album->active() || album->state() != db::DataSetState::Insert || ContactIsCurrent())
        return;
    album->updateRecord();
    if (!album->modified() || !album->fieldByName(QStringLiteral("TREEID"))->asString().isEmpty())
        return;
    for (int i = 0; i < album->fieldCount(); ++i)
        m_heldAlbumRow.push_back(album->field(i)->value());
    album->cancel();
}

void TdmMain::giveHeldAlbumRowToNewContact()
{
    if (m_heldAlbumRow.empty())
        return;
    const std::vector<QVariant> held = std::exchange(m_heldAlbumRow, {});
    db::Table* album = ftbContactPics;
    album->insert();
    // The links to the contact come from the new contact (none until its post stamps it), the rest as typed.
    for (int i = 0; i < album->fieldCount() && i < static_cast<int>(held.size()); ++i) {
        db::Field* field = album->field(i);
        const QString name = field->fieldName().toUpper();
        if (name != QLatin1String("TREEID") && name != QLatin1String("TREEPID") && !held[i].isNull())
            field->setValue(held[i]);
    }
}

bool TdmMain::ContactIsCurrent() const
{
    return ftbContacts->active() && !ftbContacts->isEmpty();
}

void TdmMain::ftbContactPicsBeforePost(db::DataSet& dataSet)
{
    db::Field* treeId = dataSet.fieldByName(QStringLiteral("TREEID"));
    if (!treeId->asString().isEmpty())
        return;
    // Written without a contact, the row would show in no album ever.
    if (!ContactIsCurrent())
        throw db::DbError(QStringLiteral("This album picture belongs to no contact: the folder shown holds none. Add "
                                         "the contact first, or remove the picture with Del."));
    // A row begun while its contact had no TREEID yet, and written before the contact: leaving the contact or its
    // folder posts the album first. The contact's pending record takes the TREEID its stamp would give it, and the
    // row with it; the contact's own post stamps it once more, and the album follows it there.
    db::Field* contactId = ftbContacts->fieldByName(QStringLiteral("TREEID"));
    if (contactId->asString().isEmpty())
        contactId->setAsString(QString::number(GetLastTreeID().toLongLong() + 1));
    treeId->setAsString(contactId->asString());
    dataSet.fieldByName(QStringLiteral("TREEPID"))
        ->setAsString(ftbContacts->fieldByName(QStringLiteral("TREEPID"))->asString());
}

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
    attach(fbdbTree);
    attach(fbdbBlobs);
    trTreeDB->start();
    trBlobsDB->start();
    UpdateDatabases();
    SaveAndOpenTreeDatabase();
}

namespace {

void postPending(const std::vector<db::Table*>& tables)
{
    for (db::Table* t : tables)
        if (t->state() == db::DataSetState::Edit || t->state() == db::DataSetState::Insert)
            t->post();
}

} // namespace

void TdmMain::RequireDatabasesOpen() const
{
    for (const db::Database* database : {fbdbTree, fbdbBlobs})
        if (!database->connected())
            throw db::DbError(QStringLiteral("The database file %1 is not open, since the start failed: nothing can be "
                                             "saved. Close TAMBRIX and start it again once the file is put right.")
                                  .arg(database->databaseName()));
}

void TdmMain::SaveAndOpenTreeDatabase()
{
    RequireDatabasesOpen();
    auto reopen = [](db::DataSet* d) {
        d->open();
        d->close();
        d->open();
    };
    postPending(m_treePostOrder);
    // Posted, a new text has its row key too.
    QByteArray shownText = ftbTreeTexts->currentRowKey();
    const QString shownTextFolder =
        shownText.isEmpty() ? QString() : ftbTreeTexts->fieldByName(QStringLiteral("TREEPID"))->asString();
    m_shownText.clear();
    trTreeDB->commit();
    for (db::Table* t : m_treeReopenOrder)
        reopen(t);
    m_shownText = std::move(shownText);
    m_shownTextFolder = shownTextFolder;
    returnToShownText();
    fqryUpdateMaxTreeID->open();
    fqryAny->open();
    sqlSearchDatabase->open();
    postPending(m_blobsOrder);
    trBlobsDB->commit();
    for (db::Table* t : m_blobsOrder)
        reopen(t);
}

void TdmMain::returnToShownText()
{
    if (m_shownText.isEmpty() || ftbTreeTexts->state() != db::DataSetState::Browse || ftbTreeTexts->isEmpty())
        return;
    if (ftbTreeTexts->fieldByName(QStringLiteral("TREEPID"))->asString() != m_shownTextFolder)
        return;
    // The folder's texts are read: the text is among them, or it is gone.
    const QByteArray key = std::exchange(m_shownText, QByteArray());
    ftbTreeTexts->locateRowKey(key);
}

void TdmMain::PostAndCommit()
{
    postPending(m_treePostOrder);
    trTreeDB->commit();
    postPending(m_blobsOrder);
    trBlobsDB->commit();
}

bool TdmMain::AnyDataSetOpen() const
{
    auto anyOpen = [](const std::vector<db::Table*>& tables) {
        return std::any_of(tables.begin(), tables.end(), [](const db::Table* t) { return t->active(); });
    };
    return anyOpen(m_treeReopenOrder) || anyOpen(m_blobsOrder);
}

// ---------------------------------------------------------------- schema update steps

namespace datastore {
/// One schema update step: its number in the log, its statement, and a select that counts what the
/// database already has of the step's work (empty: the step always runs). A step whose work is already there
/// is only logged, so that a database made by a later build, or one mended by hand, is not refused.
struct UpdateStep
{
    int number;
    QString statement;
    QString alreadyThere;
};
} // namespace datastore

namespace {

using datastore::UpdateStep;

QString indexExists(const char* name)
{
    return QStringLiteral("select count(*) from rdb$indices where rdb$index_name = '%1'").arg(QLatin1String(name));
}

QString columnIsBigint(const char* table, const char* column)
{
    return QStringLiteral("select count(*) from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = "
                          "rf.rdb$field_source where rf.rdb$relation_name = '%1' and rf.rdb$field_name = '%2' and "
                          "f.rdb$field_type = 16 and f.rdb$field_scale = 0")
        .arg(QLatin1String(table), QLatin1String(column));
}

const QString kStep1 = QStringLiteral("select max ( UPDATEID ) maxupdate from ReadyDBUpdates ");

std::vector<UpdateStep> makeTreeSteps()
{
    std::vector<UpdateStep> steps{
        {1, kStep1, {}},
        {2,
         QStringLiteral("CREATE TABLE TREEPEOPLE_PICS ( TREEID INTEGER, TREEPID INTEGER,PIC_ORIGINAL BLOB SUB_TYPE 0 "
                        "SEGMENT SIZE 80, PIC_THUMB BLOB SUB_TYPE 0 SEGMENT SIZE 80, DATE_ENTER DATE, DESCRIPTION "
                        "VARCHAR(200))"),
         QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'TREEPEOPLE_PICS'")},
        // Sizes of 2 GiB and more in databases made with 32-bit size columns; the stored rows stay as they are.
        {3, QStringLiteral("ALTER TABLE TREEFILES ALTER FILESIZE TYPE BIGINT"), columnIsBigint("TREEFILES", "FILESIZE")},
        {4, QStringLiteral("ALTER TABLE VOLUMES ALTER VOLUMESIZE TYPE BIGINT"), columnIsBigint("VOLUMES", "VOLUMESIZE")},
    };
    // MAX(TREEID) reads one index entry instead of the whole table only through a descending index.
    int number = 5;
    for (const char* table : datastore::treeIdTables()) {
        const datastore::IndexDef& index = datastore::treeIdDescendingIndex(table);
        steps.push_back({number++,
                         QStringLiteral("CREATE DESCENDING INDEX %1 ON %2 (TREEID)")
                             .arg(QLatin1String(index.name), QLatin1String(table)),
                         indexExists(index.name)});
    }
    // A contact's album is found, and follows its contact to a new TREEID, without reading every album row.
    steps.push_back({number++, QStringLiteral("CREATE INDEX TREEPEOPLE_PICSTREEID ON TREEPEOPLE_PICS (TREEID)"),
                     indexExists("TREEPEOPLE_PICSTREEID")});
    // The new tree identifier counts the album's TREEIDs too.
    steps.push_back({number++,
                     QStringLiteral("CREATE DESCENDING INDEX TREEPEOPLE_PICSTREEIDDESC ON TREEPEOPLE_PICS (TREEID)"),
                     indexExists("TREEPEOPLE_PICSTREEIDDESC")});
    return steps;
}

std::vector<UpdateStep> makeBlobsSteps()
{
    return {
        {1, kStep1, {}},
        // The MP3 tag scan deletes a file's earlier tags before each insert.
        {2, QStringLiteral("CREATE INDEX TREEMP3ID3V11TREEID ON TREEMP3ID3V11 (TREEID)"),
         indexExists("TREEMP3ID3V11TREEID")},
    };
}

} // namespace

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

void TdmMain::runUpdateSteps(db::Query* q, int n, const std::vector<datastore::UpdateStep>& steps)
{
    db::Transaction* tr = q->transaction();
    for (const datastore::UpdateStep& step : steps) {
        if (n >= step.number)
            continue;
        // A step and its log row are one unit: both are committed, or neither is and the step runs again at the
        // next start.
        try {
            bool done = false;
            if (!step.alreadyThere.isEmpty()) {
                q->close();
                q->clearSql();
                q->setSql(step.alreadyThere);
                q->open();
                done = q->field(0)->asInteger() > 0;
            }
            if (!done) {
                q->close();
                q->clearSql();
                q->setSql(step.statement);
                // The first step is a select: opening it runs it.
                if (step.number == 1)
                    q->open();
                else
                    q->execSql();
            }
            logUpdateStep(q, step.number == 1 ? n + 1 : step.number, step.statement);
            q->close();
            tr->commitRetaining();
        } catch (...) {
            try {
                q->close();
                tr->rollback();
                tr->start();
            } catch (...) {
                // The step's own error is the one the user needs to see.
            }
            throw;
        }
    }
}

void TdmMain::UpdateDatabases()
{
    int n = readMaxUpdate(sqlUpdateTreeDatabase);
    UpdateTreeDatabase(n);
    int m = readMaxUpdate(sqlUpdateBlobsDatabase);
    UpdateBlobsDatabase(m);
}

void TdmMain::UpdateTreeDatabase(int n)
{
    static const std::vector<datastore::UpdateStep> steps = makeTreeSteps();
    runUpdateSteps(sqlUpdateTreeDatabase, n, steps);
}

void TdmMain::UpdateBlobsDatabase(int m)
{
    static const std::vector<datastore::UpdateStep> steps = makeBlobsSteps();
    runUpdateSteps(sqlUpdateBlobsDatabase, m, steps);
}

// ---------------------------------------------------------------- identifiers

bool TdmMain::albumTableExists()
{
    if (!m_albumTableExists) {
        db::Query* q = GetNewTreeID;
        q->close();
        q->setSql(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'TREEPEOPLE_PICS'"));
        q->open();
        m_albumTableExists = q->field(0)->asInteger() > 0;
    }
    return m_albumTableExists;
}

QString TdmMain::GetLastTreeID()
{
    // Album rows hold the TREEIDs of their contacts: an identifier they hold is never handed out again, also
    // where a database made by an earlier version kept the album of a deleted contact.
    std::vector<const char*> tables = datastore::treeIdTables();
    if (albumTableExists())
        tables.push_back(datastore::contactPicsTable().name);
    db::Query* q = GetNewTreeID;
    QString current;
    bool firstAnswer = true;
    // Each table's descending TREEID index answers its maximum without reading the table.
    for (const char* t : tables) {
        q->close();
        q->clearSql();
        q->setSql(QStringLiteral("SELECT MAX ( TREEID ) maxtreedb FROM ") + QString::fromLatin1(t).toLower());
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

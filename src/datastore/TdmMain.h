#pragma once

#include "DataSettings.h"

#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QObject>
#include <QString>

#include <vector>

namespace datastore {
struct UpdateStep;
}

/// The data module: both connections and transactions, every table dataset, query and data source
/// of the program, the before-post stamps, commit-and-reopen, the schema update steps and the
/// identifier operations. One instance (dmMain) lives from start to end.
class TdmMain : public QObject
{
    Q_OBJECT
public:
    /// Builds every component and attaches the tree database; throws db::DbError when it cannot.
    explicit TdmMain(const datastore::DataSettings& settings, QObject* parent = nullptr);
    ~TdmMain() override;

    // ---- commit-and-reopen, update steps, identifiers
    /// The database steps of the main window's first show, in order: opens both connections (the tree one is
    /// open already), starts both transactions, applies the update steps, commits and reopens every dataset.
    /// An error ends the sequence where it occurs.
    void StartDatabases();
    /// Posts every pending edit, commits, reopens every dataset of both databases. Refuses first, doing nothing,
    /// while a database is not open (RequireDatabasesOpen). The text record current before is current again once
    /// its folder's texts are read (the walk back to the node, a click), rather than the folder's first text: the
    /// editors on it stay on it.
    void SaveAndOpenTreeDatabase();
    /// Raises an error that names the database file and says why, when a start that failed left either database
    /// unopened: nothing can then be saved, and a command that writes rows refuses before it starts.
    void RequireDatabasesOpen() const;
    /// Posts every pending edit and commits both databases, reopening nothing: the end of a run whose start
    /// failed part of the way, where reopening could only fail again.
    void PostAndCommit();
    /// True when any dataset that commit-and-reopen reopens is open (something may be pending in it).
    bool AnyDataSetOpen() const;
    void UpdateDatabases();
    void UpdateTreeDatabase(int n);
    void UpdateBlobsDatabase(int m);
    /// The largest TREEID over every table keyed on it (TREEDB, the eight category tables and the contact albums),
    /// plus one, as text.
    QString GetLastTreeID();
    /// The largest VOLUMEID plus one ("1" for no volume), as text.
    QString GetLastVolumeID();
    /// A contact's album follows it into another folder. Called before the contact moves: the album rows of the
    /// contacts of that TREEID (those of their TREEID and TREEPID) take the folder's TREEID as their TREEPID, in
    /// the open transaction (as the contact's own move).
    void ContactAlbumFollows(const QString& contactTreeId, const QString& folderTreeId);
    /// True when a contact is current for the album to belong to: a stored one, or a new one being entered.
    bool ContactIsCurrent() const;

    /// The datasets of the tree database posted and reopened by commit-and-reopen, in its order.
    const std::vector<db::Table*>& treePostOrder() const { return m_treePostOrder; }
    /// Every table of the tree database reopened by commit-and-reopen, in its order.
    const std::vector<db::Table*>& treeReopenOrder() const { return m_treeReopenOrder; }
    const std::vector<db::Table*>& blobsOrder() const { return m_blobsOrder; }

    // ---- connections and transactions
    db::Database* fbdbTree = nullptr;
    db::Database* fbdbBlobs = nullptr;
    db::Transaction* trTreeDB = nullptr;
    db::Transaction* trBlobsDB = nullptr;

    // ---- table datasets
    db::Table* ftbTree = nullptr;
    db::Table* ftbNodeTypes = nullptr;
    db::Table* ftbGetChildNode = nullptr;
    db::Table* ftbContacts = nullptr;
    db::Table* ftbUrls = nullptr;
    db::Table* ftbTreeTexts = nullptr;
    db::Table* ftbBooks = nullptr;
    db::Table* ftbNotes = nullptr;
    db::Table* ftbPasswords = nullptr;
    db::Table* ftbMovies = nullptr;
    db::Table* ftbFiles = nullptr;
    db::Table* ftbVolumes = nullptr;
    db::Table* ftbContactPics = nullptr;
    db::Table* ftbCountries = nullptr;
    db::Table* ftbCountriesParam = nullptr;
    db::Table* ftbMediaTypes = nullptr;
    db::Table* ftbMovieCategories = nullptr;
    db::Table* ftbVideoFormat = nullptr;
    db::Table* ftbCodecs = nullptr;
    db::Table* ftbFrameRates = nullptr;
    db::Table* ftbMovieRating = nullptr;
    db::Table* ftbAudioFormat = nullptr;
    db::Table* ftbVideoResolution = nullptr;
    db::Table* ftbProgramParams = nullptr;
    db::Table* ftbSearchResultsTree = nullptr;
    db::Table* ftbc = nullptr;
    db::Table* ftbu = nullptr;
    db::Table* ftbt = nullptr;
    db::Table* ftbb = nullptr;
    db::Table* ftbn = nullptr;
    db::Table* ftbp = nullptr;
    db::Table* ftbm = nullptr;
    db::Table* ftbf = nullptr;
    db::Table* fbtTreeObjects = nullptr;
    db::Table* ftbTreeImages = nullptr;
    db::Table* ftbMP3ID3V11 = nullptr;

    // ---- queries
    db::Query* GetNewTreeID = nullptr;
    db::Query* GetNewVolumeID = nullptr;
    db::Query* IBQuery1 = nullptr;
    db::Query* fqryUpdateMaxTreeID = nullptr;
    db::Query* fqryAny = nullptr;
    db::Query* fqryFormFilepath = nullptr;
    db::Query* fqryFormNodePath = nullptr;
    db::Query* fsqlChaeckAndRepairNodeMoving = nullptr;
    db::Query* sqlOnClick = nullptr;
    db::Query* sqlSearchDatabase = nullptr;
    db::Query* fsqlFormNodeFullDBPath = nullptr;
    db::Query* UpdateSearchResult = nullptr;
    db::Query* sqlMoveTreeItem = nullptr;
    db::Query* fqryFormNodeTreePathByTreeIDs = nullptr;
    db::Query* sqlNodePathByClicks = nullptr;
    db::Query* sqlUpdateTreeDatabase = nullptr;
    db::Query* sqlSearchTemp = nullptr;
    db::Query* fqryContactPics = nullptr;
    db::Query* sqlTemp1 = nullptr;
    db::Query* fqryPicsDBBrowser1 = nullptr;
    db::Query* fqryMany = nullptr;
    db::Query* sqlUpdateBlobsDatabase = nullptr;
    /// The main window's query on the blobs database (named parameters; thumbnails and MP3 tags).
    db::Query* IBQuery2 = nullptr;

    // ---- data sources
    db::DataSource* dsTree = nullptr;
    db::DataSource* dsNodeTypes = nullptr;
    db::DataSource* dsContacts = nullptr;
    db::DataSource* dsUrls = nullptr;
    db::DataSource* dsTreeTexts = nullptr;
    db::DataSource* dsBooks = nullptr;
    db::DataSource* dsNotes = nullptr;
    db::DataSource* dsPasswords = nullptr;
    db::DataSource* dsMovies = nullptr;
    db::DataSource* dsFiles = nullptr;
    db::DataSource* dsVolumes = nullptr;
    db::DataSource* dsContactPics = nullptr;
    db::DataSource* dsCountries = nullptr;
    db::DataSource* dsCountriesParam = nullptr;
    db::DataSource* dsMediaTypes = nullptr;
    db::DataSource* dsMovieCategories = nullptr;
    db::DataSource* dsVideoFormat = nullptr;
    db::DataSource* dsCodecs = nullptr;
    db::DataSource* dsFrameRates = nullptr;
    db::DataSource* dsMovieRating = nullptr;
    db::DataSource* dsAudioFormat = nullptr;
    db::DataSource* dsVideoResolution = nullptr;
    db::DataSource* dsProgramParams = nullptr;
    db::DataSource* dsSearchResultsTree = nullptr;
    db::DataSource* dsc = nullptr;
    db::DataSource* dsu = nullptr;
    db::DataSource* dst = nullptr;
    db::DataSource* dsb = nullptr;
    db::DataSource* dsn = nullptr;
    db::DataSource* dsp = nullptr;
    db::DataSource* dsm = nullptr;
    db::DataSource* dsf = nullptr;
    db::DataSource* dsTreeObjects = nullptr;
    db::DataSource* dsTreeImages = nullptr;
    db::DataSource* dsMP3ID3V11 = nullptr;
    db::DataSource* DataSource1 = nullptr;
    db::DataSource* dsSearchDatabase = nullptr;
    db::DataSource* dsContactPicsBrowser = nullptr;
    db::DataSource* dsTemp1 = nullptr;
    db::DataSource* dsPicsDBBrowser1 = nullptr;

    // ---- dataset events
    void ftbContactsBeforePost(db::DataSet& dataSet);
    void ftbUrlsBeforePost(db::DataSet& dataSet);
    void ftbTreeTextsBeforePost(db::DataSet& dataSet);
    void ftbBooksBeforePost(db::DataSet& dataSet);
    void ftbNotesBeforePost(db::DataSet& dataSet);
    void ftbPasswordsBeforePost(db::DataSet& dataSet);
    void ftbMoviesBeforePost(db::DataSet& dataSet);
    void ftbFilesBeforePost(db::DataSet& dataSet);
    /// A contact's album rows follow the contact to the TREEID its stamp gave it (and to its TREEPID).
    void ftbContactsAfterPost(db::DataSet& dataSet);
    /// An album row without a TREEID takes the current contact's, which a new contact gets here ahead of its
    /// post; with no contact current the row is refused.
    void ftbContactPicsBeforePost(db::DataSet& dataSet);
    void ftbTreeImagesBeforeOpen(db::DataSet& dataSet);
    /// A contact's album goes with it: a contact deleted, or a new one dropped after rows of its album were
    /// written, takes its album rows along in the transaction of the delete.
    void ftbContactsBeforeDelete(db::DataSet& dataSet);
    void ftbContactsAfterDelete(db::DataSet& dataSet);

private:
    void stampTreeID(db::DataSet& dataSet);
    /// An album row begun where no contact was, waiting when a contact is inserted, goes with the new contact: its
    /// values are taken aside before the insert (whose post of the album would refuse the row) and begun again
    /// under the new contact after it.
    void holdAlbumRowWithoutContact();
    void giveHeldAlbumRowToNewContact();
    /// Gives the album rows of the contact (from, treePid) the TREEID `to`, then shows the album again.
    void moveContactAlbum(const QString& from, const QString& to, const QString& treePid);
    /// True once the contact album table is there (an update step creates it).
    bool albumTableExists();
    db::Table* table(const char* name, const char* tableName, db::Database* database, db::DataSource*& source,
                     const char* sourceName);
    db::Query* query(const char* name, db::Database* database);
    void declarePersistentFields(db::Table* t);
    void logUpdateStep(db::Query* q, int k, const QString& statement);
    /// Runs the steps numbered above n on q's database, each with its log row as one committed unit.
    void runUpdateSteps(db::Query* q, int n, const std::vector<datastore::UpdateStep>& steps);
    static int readMaxUpdate(db::Query* q);
    /// Makes the text of the last commit-and-reopen current when the texts read are those of its folder.
    void returnToShownText();

    /// The TREEID a record had before its stamp and the one the stamp gave it, until the post has written it.
    QString m_stampedFrom;
    QString m_stampedTo;
    /// The TREEID and TREEPID of a contact being deleted, until its row has gone.
    QString m_goneContactId;
    QString m_goneContactPid;
    bool m_albumTableExists = false;
    /// The values of an album row without its contact while a contact is inserted, by column; empty otherwise.
    std::vector<QVariant> m_heldAlbumRow;
    /// Moves rows keyed on a restamped TREEID; its own query, so that no query another part set is disturbed.
    db::Query* m_followStamp = nullptr;

    /// The text record current at the last commit-and-reopen, by its row key, and its folder's TREEID, until the
    /// texts of that folder are read again.
    QByteArray m_shownText;
    QString m_shownTextFolder;

    std::vector<db::Table*> m_treePostOrder;
    std::vector<db::Table*> m_treeReopenOrder;
    std::vector<db::Table*> m_blobsOrder;
};

/// The single data module of the program.
extern TdmMain* dmMain;

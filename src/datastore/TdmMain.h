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
    /// Posts every pending edit, commits, reopens every dataset of both databases.
    void SaveAndOpenTreeDatabase();
    void UpdateDatabases();
    void UpdateTreeDatabase(int n);
    void UpdateBlobsDatabase(int m);
    /// The largest TREEID over TREEDB and the eight category tables, plus one, as text.
    QString GetLastTreeID();
    /// The largest VOLUMEID plus one ("1" for no volume), as text.
    QString GetLastVolumeID();

    /// The datasets of the tree database posted and reopened by commit-and-reopen, in its order.
    const std::vector<db::Table*>& treePostOrder() const { return m_treePostOrder; }
    /// Every table of the tree database reopened by commit-and-reopen, in its order.
    const std::vector<db::Table*>& treeReopenOrder() const { return m_treeReopenOrder; }
    const std::vector<db::Table*>& blobsOrder() const { return m_blobsOrder; }

    // ---- connections and transactions
    db::Database* fbdbTree;
    db::Database* fbdbBlobs;
    db::Transaction* trTreeDB;
    db::Transaction* trBlobsDB;

    // ---- table datasets
    db::Table* ftbTree;
    db::Table* ftbNodeTypes;
    db::Table* ftbGetChildNode;
    db::Table* ftbContacts;
    db::Table* ftbUrls;
    db::Table* ftbTreeTexts;
    db::Table* ftbBooks;
    db::Table* ftbNotes;
    db::Table* ftbPasswords;
    db::Table* ftbMovies;
    db::Table* ftbFiles;
    db::Table* ftbVolumes;
    db::Table* ftbContactPics;
    db::Table* ftbCountries;
    db::Table* ftbCountriesParam;
    db::Table* ftbMediaTypes;
    db::Table* ftbMovieCategories;
    db::Table* ftbVideoFormat;
    db::Table* ftbCodecs;
    db::Table* ftbFrameRates;
    db::Table* ftbMovieRating;
    db::Table* ftbAudioFormat;
    db::Table* ftbVideoResolution;
    db::Table* ftbProgramParams;
    db::Table* ftbSearchResultsTree;
    db::Table* ftbc;
    db::Table* ftbu;
    db::Table* ftbt;
    db::Table* ftbb;
    db::Table* ftbn;
    db::Table* ftbp;
    db::Table* ftbm;
    db::Table* ftbf;
    db::Table* fbtTreeObjects;
    db::Table* ftbTreeImages;
    db::Table* ftbMP3ID3V11;

    // ---- queries
    db::Query* GetNewTreeID;
    db::Query* GetNewVolumeID;
    db::Query* IBQuery1;
    db::Query* fqryUpdateMaxTreeID;
    db::Query* fqryAny;
    db::Query* fqryFormFilepath;
    db::Query* fqryFormNodePath;
    db::Query* fsqlChaeckAndRepairNodeMoving;
    db::Query* sqlOnClick;
    db::Query* sqlSearchDatabase;
    db::Query* fsqlFormNodeFullDBPath;
    db::Query* UpdateSearchResult;
    db::Query* sqlMoveTreeItem;
    db::Query* fqryFormNodeTreePathByTreeIDs;
    db::Query* sqlNodePathByClicks;
    db::Query* sqlUpdateTreeDatabase;
    db::Query* sqlSearchTemp;
    db::Query* fqryContactPics;
    db::Query* sqlTemp1;
    db::Query* fqryPicsDBBrowser1;
    db::Query* fqryMany;
    db::Query* sqlUpdateBlobsDatabase;
    /// The main window's query on the blobs database (named parameters; thumbnails and MP3 tags).
    db::Query* IBQuery2;

    // ---- data sources
    db::DataSource* dsTree;
    db::DataSource* dsNodeTypes;
    db::DataSource* dsContacts;
    db::DataSource* dsUrls;
    db::DataSource* dsTreeTexts;
    db::DataSource* dsBooks;
    db::DataSource* dsNotes;
    db::DataSource* dsPasswords;
    db::DataSource* dsMovies;
    db::DataSource* dsFiles;
    db::DataSource* dsVolumes;
    db::DataSource* dsContactPics;
    db::DataSource* dsCountries;
    db::DataSource* dsCountriesParam;
    db::DataSource* dsMediaTypes;
    db::DataSource* dsMovieCategories;
    db::DataSource* dsVideoFormat;
    db::DataSource* dsCodecs;
    db::DataSource* dsFrameRates;
    db::DataSource* dsMovieRating;
    db::DataSource* dsAudioFormat;
    db::DataSource* dsVideoResolution;
    db::DataSource* dsProgramParams;
    db::DataSource* dsSearchResultsTree;
    db::DataSource* dsc;
    db::DataSource* dsu;
    db::DataSource* dst;
    db::DataSource* dsb;
    db::DataSource* dsn;
    db::DataSource* dsp;
    db::DataSource* dsm;
    db::DataSource* dsf;
    db::DataSource* dsTreeObjects;
    db::DataSource* dsTreeImages;
    db::DataSource* dsMP3ID3V11;
    db::DataSource* DataSource1;
    db::DataSource* dsSearchDatabase;
    db::DataSource* dsContactPicsBrowser;
    db::DataSource* dsTemp1;
    db::DataSource* dsPicsDBBrowser1;

    // ---- dataset events
    void ftbContactsBeforePost(db::DataSet& dataSet);
    void ftbUrlsBeforePost(db::DataSet& dataSet);
    void ftbTreeTextsBeforePost(db::DataSet& dataSet);
    void ftbBooksBeforePost(db::DataSet& dataSet);
    void ftbNotesBeforePost(db::DataSet& dataSet);
    void ftbPasswordsBeforePost(db::DataSet& dataSet);
    void ftbMoviesBeforePost(db::DataSet& dataSet);
    void ftbFilesBeforePost(db::DataSet& dataSet);
    void ftbTreeImagesBeforeOpen(db::DataSet& dataSet);

private:
    void stampTreeID(db::DataSet& dataSet);
    db::Table* table(const char* name, const char* tableName, db::Database* database, db::DataSource*& source,
                     const char* sourceName);
    db::Query* query(const char* name, db::Database* database);
    void declarePersistentFields(db::Table* t);
    void logUpdateStep(db::Query* q, int k, const QString& statement);
    static int readMaxUpdate(db::Query* q);

    std::vector<db::Table*> m_treePostOrder;
    std::vector<db::Table*> m_treeReopenOrder;
    std::vector<db::Table*> m_blobsOrder;
};

/// The single data module of the program.
extern TdmMain* dmMain;

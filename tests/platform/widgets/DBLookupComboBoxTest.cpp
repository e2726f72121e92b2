/*
 * Tests a lookup combo box that shows MOVIE_RATING descriptions for a movie's RATING key. SetUp
 * replaces the ratings with 7 Seven and 3 Three and adds three movies rated 3, 9 and null; 9 is
 * not in the list. makeBox binds the list side to the ratings table and the data side to the
 * movies table. The tests check the text shown for each key, that choosing a text writes its key
 * into the movie in Edit state, and that the list is reread only when the ratings are reopened.
 */
#include "TreeTables.h"

#include "platform/db/DataSet.h"
#include "platform/widgets/DBLookupComboBox.h"

#include <QAbstractItemView>
#include <QTest>

namespace {

class BoundLookup : public TreeTables
{
protected:
    void SetUp() override
    {
        TreeTables::SetUp();
        testsupport::Reader writer(data.treePath());
        // Clears the existing ratings so that the list holds exactly the two below.
        writer.exec(QStringLiteral("delete from MOVIE_RATING"));
        writer.exec(QStringLiteral("insert into MOVIE_RATING values (7, 'Seven')"));
        writer.exec(QStringLiteral("insert into MOVIE_RATING values (3, 'Three')"));
        writer.exec(
            QStringLiteral("insert into TREEMOVIES (TREEID, TREEPID, TITLE, RATING) values (801, 181, 'A', 3)"));
        // Movie 802 is rated 9, a key the list lacks.
        writer.exec(
            QStringLiteral("insert into TREEMOVIES (TREEID, TREEPID, TITLE, RATING) values (802, 181, 'B', 9)"));
        writer.exec(
            QStringLiteral("insert into TREEMOVIES (TREEID, TREEPID, TITLE, RATING) values (803, 181, 'C', null)"));
    }

    widgets::DBLookupComboBox* makeBox(db::Table& movies, db::Table& ratings)
    {
        auto* box = new widgets::DBLookupComboBox(&window);
        box->setGeometry(10, 10, 200, 24);
        box->setListSource(source(ratings));
        box->setListField(QStringLiteral("DESCRIPTION"));
        box->setKeyField(QStringLiteral("ID_MOVIE_RATING"));
        box->setDataSource(source(movies));
        box->setDataField(QStringLiteral("RATING"));
        showWindow();
        return box;
    }
};

} // namespace

TEST_F(BoundLookup, ShowsTheTextOfTheKeyAndAnEmptyTextForAKeyTheListLacks)
{
    db::Table& ratings = table(QStringLiteral("MOVIE_RATING"));
    db::Table& movies = table(QStringLiteral("TREEMOVIES"));
    widgets::DBLookupComboBox* box = makeBox(movies, ratings);
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentText(), QStringLiteral("Three"));
    movies.next();
    // Key 9 has no entry, so the box shows empty text and no current item.
    EXPECT_EQ(box->currentText(), QString());
    EXPECT_EQ(box->currentIndex(), -1);
    movies.next();
    // A null key also shows nothing.
    EXPECT_EQ(box->currentText(), QString());
    EXPECT_EQ(movies.state(), db::DataSetState::Browse);
    // Filling the list leaves the ratings table on its first record.
    EXPECT_EQ(ratings.currentIndex(), 0);
}

TEST_F(BoundLookup, PickingATextStoresItsKey)
{
    db::Table& ratings = table(QStringLiteral("MOVIE_RATING"));
    db::Table& movies = table(QStringLiteral("TREEMOVIES"));
    widgets::DBLookupComboBox* box = makeBox(movies, ratings);
    movies.next(); // rating 9, not in the list
    box->setFocus();
    // The S key picks the entry starting with S, Seven, and writes its key 7 into RATING.
    QTest::keyClick(box, Qt::Key_S); // "Seven"
    EXPECT_EQ(box->currentText(), QStringLiteral("Seven"));
    EXPECT_EQ(movies.state(), db::DataSetState::Edit);
    EXPECT_EQ(movies.fieldByName(QStringLiteral("RATING"))->asString(), QStringLiteral("7"));
    movies.post();
    EXPECT_EQ(stored(QStringLiteral("select RATING from TREEMOVIES where TREEID = 802")), QStringLiteral("7"));
}

TEST_F(BoundLookup, OffersTheListAsItWasLastOpened)
{
    db::Table& ratings = table(QStringLiteral("MOVIE_RATING"));
    db::Table& movies = table(QStringLiteral("TREEMOVIES"));
    widgets::DBLookupComboBox* box = makeBox(movies, ratings);
    ratings.append();
    ratings.fieldByName(QStringLiteral("ID_MOVIE_RATING"))->setAsString(QStringLiteral("9"));
    ratings.fieldByName(QStringLiteral("DESCRIPTION"))->setAsString(QStringLiteral("Nine"));
    ratings.post();
    movies.next();
    // Appending 9 Nine does not change the list, which still has two entries, so movie 802 still
    // shows nothing.
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentText(), QString());

    ratings.close();
    // Reopening the ratings rebuilds the list with three entries, and 802's key 9 now finds Nine.
    ratings.open();
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentText(), QStringLiteral("Nine"));
}

/*
 * Checks the tree and blobs databases' schema and shipped rows against datastore's declarations,
 * and checks the SearchAndReplace quoting helper. expectTablesAsDeclared reads Firebird system
 * tables through kTypeOfColumns and turns each type code back into declaration text with typeText.
 * It compares each column's name, type and not-null flag in declared order, then checks that each
 * declared index covers its declared column. The other tests open the shipped files through Reader
 * to check row contents and facts of the format such as large sizes and accented text.
 */
#include "support/TestData.h"

#include "datastore/Schema.h"
#include "datastore/SqlQuoting.h"

#include <gtest/gtest.h>

using testsupport::Reader;
using testsupport::TempData;

namespace {

/// Column types as Firebird's system tables describe them.
const char* const kTypeOfColumns = R"(select trim(r.rdb$field_name), f.rdb$field_type, f.rdb$field_sub_type,
       f.rdb$character_length, r.rdb$null_flag
from rdb$relation_fields r join rdb$fields f on f.rdb$field_name = r.rdb$field_source
where r.rdb$relation_name = '%1' order by r.rdb$field_position)";

// Row layout follows kTypeOfColumns: index 1 is the type code, index 2 the blob subtype and index
// 3 the character length; e.g. code 37 with length 40 gives VARCHAR(40). Unknown codes give "type
// N" so a failure shows the raw code.
QString typeText(const std::vector<QVariant>& row)
{
    // rdb$field_type: 7 smallint, 8 integer, 16 bigint, 12 date, 37 varchar, 261 blob
    int type = row[1].toInt();
    switch (type) {
    case 7:
        return QStringLiteral("SMALLINT");
    case 8:
        return QStringLiteral("INTEGER");
    case 16:
        return QStringLiteral("BIGINT");
    case 12:
        return QStringLiteral("DATE");
    case 37:
        return QStringLiteral("VARCHAR(%1)").arg(row[3].toString());
    case 261:
        return QStringLiteral("BLOB SUB_TYPE %1").arg(row[2].toString());
    }
    return QStringLiteral("type %1").arg(type);
}

void expectTablesAsDeclared(Reader& reader, const std::vector<datastore::TableDef>& tables)
{
    for (const datastore::TableDef& t : tables) {
        auto rows = reader.rows(QString::fromLatin1(kTypeOfColumns).arg(QLatin1String(t.name)));
        // The counts must match before the loop reads rows[i] and t.columns[i] in step; ASSERT
        // ends the whole helper on a mismatch, skipping the remaining tables.
        ASSERT_EQ(rows.size(), t.columns.size()) << t.name;
        for (size_t i = 0; i < rows.size(); ++i) {
            const datastore::ColumnDef& c = t.columns[i];
            EXPECT_EQ(rows[i][0].toString(), QLatin1String(c.name)) << t.name;
            // The system-table query does not fetch a segment size, so that text is removed from
            // the declaration before comparing, e.g. "BLOB SUB_TYPE 1 SEGMENT SIZE 80" compares as
            // "BLOB SUB_TYPE 1".
            QString declared = QString::fromLatin1(c.type).remove(QStringLiteral(" SEGMENT SIZE 80"));
            EXPECT_EQ(typeText(rows[i]), declared) << t.name << "." << c.name;
            // Only the text "1" counts as NOT NULL; a null or any other flag value counts as
            // nullable.
            EXPECT_EQ(rows[i][4].toString() == QLatin1String("1"), c.notNull) << t.name << "." << c.name;
        }
        for (const datastore::IndexDef& idx : t.indexes) {
            // The coalesce treats a null unique flag as 0, so only non-unique indexes with this
            // name on this table are matched; a unique one would not be found.
            QString column = reader.value(QStringLiteral("select trim(s.rdb$field_name) from rdb$indices i join "
                                                         "rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
                                                         "where i.rdb$index_name = '%1' and i.rdb$relation_name = '%2' "
                                                         "and coalesce(i.rdb$unique_flag, 0) = 0")
                                              .arg(QLatin1String(idx.name), QLatin1String(t.name)));
            EXPECT_EQ(column, QLatin1String(idx.column)) << idx.name;
        }
    }
}

TEST(SchemaTest, ShippedFilesHoldEveryTableAsDeclared)
{
    TempData data;
    Reader tree(data.treePath());
    expectTablesAsDeclared(tree, datastore::treeTables());
    Reader blobs(data.blobsPath());
    expectTablesAsDeclared(blobs, datastore::blobsTables());
    // No keys or constraints anywhere: tables hold duplicates.
    EXPECT_EQ(tree.value(QStringLiteral("select count(*) from rdb$relation_constraints where rdb$constraint_type in "
                                        "('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY') and rdb$relation_name in "
                                        "(select rdb$relation_name from rdb$relations where rdb$system_flag = 0)")),
              QStringLiteral("0"));
    // The album table is not shipped: the first start creates it.
    EXPECT_EQ(tree.value(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'TREEPEOPLE_PICS'")),
              QStringLiteral("0"));
}

TEST(SchemaTest, KeyFactsOfTheFormat)
{
    TempData data;
    Reader tree(data.treePath());
    // An insert without a column list lands in stored order.
    tree.exec(QStringLiteral("insert into treedb values ('500', '1', 'Name', '2', '0', '2', '1', '0')"));
    auto row = tree.rows(QStringLiteral("select nodename, search_result, \"DELETING\" from treedb where treeid = 500"));
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0][0].toString(), QStringLiteral("Name"));
    EXPECT_EQ(row[0][1].toString(), QStringLiteral("0"));
    // Sizes of 2 GiB and more are kept whole.
    tree.exec(QStringLiteral("insert into treefiles values ('501', '500', 'big', '5', 'd', '5368709120', '14', '1', "
                             "'', '0', '0')"));
    // 5368709120 is 5 GiB, above the 2147483647 reach of a 32-bit integer, so the value only comes
    // back unchanged if filesize holds 64 bits.
    EXPECT_EQ(tree.value(QStringLiteral("select filesize from treefiles where treeid = 501")), QStringLiteral("5368709120"));
    // Text columns take any letters.
    tree.exec(QStringLiteral("insert into treebooks values ('502', '90', 'Žluťoučký kůň', 'Čapek', null, '', null)"));
    EXPECT_EQ(tree.value(QStringLiteral("select bname from treebooks where treeid = 502")), QStringLiteral("Žluťoučký kůň"));
}

TEST(SchemaTest, ShippedRows)
{
    TempData data;
    Reader tree(data.treePath());
    // Roots are rows whose parent is -1; the expected captions also fix their identifiers, spaced
    // 30 apart.
    auto roots = tree.rows(QStringLiteral("select treeid, nodename from treedb where treepid = -1 order by treeid"));
    QStringList captions;
    for (auto& r : roots)
        captions << r[0].toString() + QLatin1Char(' ') + r[1].toString();
    EXPECT_EQ(captions, (QStringList{"1 Contacts", "30 URLs", "60 Texts", "90 Books", "120 Notes", "150 Passwords",
                                     "180 Movies", "210 Files"}));
    // Counting null and all negative parents too shows that no roots exist besides the eight found
    // above.
    EXPECT_EQ(tree.value(QStringLiteral("select count(*) from treedb where treepid is null or treepid < 0")),
              QStringLiteral("8"));
    EXPECT_EQ(tree.value(QStringLiteral("select count(*) from maxtreeid")), QStringLiteral("1"));
    EXPECT_EQ(tree.value(QStringLiteral("select count(*) from readydbupdates")), QStringLiteral("0"));
    // Every root type has exactly one child type of its own pair, and every named type exists.
    for (int root : {1, 30, 60, 90, 120, 150, 180, 210}) {
        // For each root the smallest child node type is root + 1, e.g. 31 under 30, and the root
        // row's own node type equals its identifier.
        EXPECT_EQ(tree.value(QStringLiteral("select min(nodetypeid) from nodetypes where nodetypepid = %1").arg(root)),
                  QString::number(root + 1));
        EXPECT_EQ(tree.value(QStringLiteral("select nodetypeid from treedb where treeid = %1").arg(root)),
                  QString::number(root));
    }
    EXPECT_EQ(tree.value(QStringLiteral("select count(*) from nodetypes")), QStringLiteral("18"));
    // Volumes and scanned folders can be deleted and moved, but nothing is inserted under them.
    EXPECT_EQ(tree.value(QStringLiteral("select list(\"DELETING\" || \"INSERTING\" || moving, ',') from nodetypes "
                                        "where nodetypeid in (212, 213)")),
              QStringLiteral("101,101"));
    // TAB_INDEX 1 to 9 each open once; every list has unique identifiers.
    EXPECT_EQ(tree.value(QStringLiteral("select count(distinct tab_index) from program_params where tab_index between 1 and 9")),
              QStringLiteral("9"));
    // Each pair names a lookup table and its identifier column; more than two rows shows the list
    // is filled, and equal total and distinct counts show no identifier repeats.
    const std::pair<const char*, const char*> lists[] = {
        {"COUNTRYES", "COUNTRYID"},         {"MEDIA_TYPE", "ID_MEDIA"},
        {"MOVIE_CATEGORIES", "ID_CATEGORY"}, {"VIDEO_FORMAT", "ID_VIDEO_FORMAT"},
        {"MOVIE_CODECS", "ID_CODEC"},       {"MOVIE_FRAME_RATES", "ID_FRAME_RATE"},
        {"MOVIE_RATING", "ID_MOVIE_RATING"}, {"AUDIO_FORMAT", "ID_AUDIO_FORMAT"},
        {"VIDEO_RESOLUTION", "ID_VIDEO_RESOLUTION"}};
    for (const auto& [list, id] : lists) {
        auto counts = tree.rows(QStringLiteral("select count(*), count(distinct %2) from %1")
                                    .arg(QLatin1String(list), QLatin1String(id)));
        EXPECT_GT(counts[0][0].toInt(), 2) << list;
        EXPECT_EQ(counts[0][0], counts[0][1]) << list;
    }
}

TEST(SchemaTest, SearchAndReplaceDoublesSingleQuotesOnly)
{
    // Each pair is input and expected output: an empty string stays empty, double quotes pass
    // through, and each single quote becomes two, so two quotes become four.
    const std::pair<QString, QString> cases[] = {
        {QString(), QString()},
        {QStringLiteral("plain \"text\""), QStringLiteral("plain \"text\"")},
        {QStringLiteral("O'Brien"), QStringLiteral("O''Brien")},
        {QStringLiteral("''"), QStringLiteral("''''")},
        {QStringLiteral("'"), QStringLiteral("''")},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(datastore::SearchAndReplace(in), out) << in.toStdString();
}

} // namespace


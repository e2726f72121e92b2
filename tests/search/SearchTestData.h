#pragma once

#include "support/TestData.h"

#include "datastore/TdmMain.h"
#include "platform/db/Query.h"
#include "platform/richtext/format/DocumentFormat.h"

#include <QImage>

#include <QStringList>

#include <memory>

namespace searchtest {

/// A fresh database pair with rows of the test's own, and the data module started on it as the main
/// window starts it. Rows given to add() are committed before the module starts.
class SearchData
{
public:
    ~SearchData()
    {
        dm.reset();
        dmMain = nullptr;
    }

    void add(const QStringList& statements)
    {
        testsupport::Reader writer(data.treePath());
        for (const QString& sql : statements)
            writer.exec(sql);
    }

    void start()
    {
        dm = std::make_unique<TdmMain>(data.settings());
        dmMain = dm.get();
        dm->StartDatabases();
    }

    /// A second connection: sees only what has been committed.
    testsupport::Reader reader() const { return testsupport::Reader(data.treePath()); }

    testsupport::TempData data;
    std::unique_ptr<TdmMain> dm;
};

inline QString node(int id, int parent, const QString& name, int type)
{
    return QStringLiteral("insert into treedb (treeid, treepid, nodename, nodetypeid, volumeid, iconid, "
                          "search_result) values (%1, %2, '%3', %4, 0, 2, '0')")
        .arg(id)
        .arg(parent)
        .arg(QString(name).replace(QLatin1Char('\''), QStringLiteral("''")))
        .arg(type);
}

/// A document as the text editors store it: the lines as paragraphs, a picture after the first.
inline QByteArray storedDocument(const QStringList& lines)
{
    richtext::RichDocument document;
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    document.pictures.push_back(richtext::pictureDataOf(picture));
    for (const QString& line : lines) {
        richtext::DocumentParagraph paragraph;
        richtext::DocumentItem text;
        text.text = line;
        paragraph.items.push_back(text);
        if (document.paragraphs.empty()) {
            richtext::DocumentItem item;
            item.kind = richtext::ItemKind::Picture;
            item.pictureIndex = 0;
            item.width = item.height = 2;
            paragraph.items.push_back(item);
        }
        document.paragraphs.push_back(paragraph);
    }
    return richtext::DocumentFormat::write(document);
}

/// Inserts a text record holding a stored document, in the program's open transaction.
inline void addText(TdmMain& dm, int id, int parent, const QString& title, const QByteArray& document)
{
    db::Query* q = dm.IBQuery1;
    q->setSql(QStringLiteral("insert into treetexts (treeid, treepid, texts, title) values (:id, :pid, :doc, :title)"));
    q->setParam(QStringLiteral("id"), id);
    q->setParam(QStringLiteral("pid"), parent);
    q->setParam(QStringLiteral("doc"), document);
    q->setParam(QStringLiteral("title"), title);
    q->execSql();
}

} // namespace searchtest

#pragma once

#include <QObject>

class RecordPages;
class TForm1;

namespace db {
class DataSet;
class Table;
} // namespace db

namespace widgets {
class DBEdit;
}

/// The record buttons under the category pages ("Ins", "Del", "Save", "First", "Prev", "Next", "Last") and the
/// four buttons that open the web address of the current record with the system shell. Each record button acts
/// on the dataset of the category page shown: on the Contacts page the album of the current contact while its
/// "Pictures" page is shown, the contacts otherwise; on the Files page "First" to "Last" rebuild the
/// stored-thumbnail browser instead while the "DB browser" page is shown.
class RecordNavigator : public QObject
{
    Q_OBJECT
public:
    /// Connects the record buttons of the window and the address buttons of the record pages.
    RecordNavigator(TForm1* form, RecordPages* pages);

    // ---- record buttons
    void aLbSpeedButton4Click(QObject* Sender);  // "Ins": inserts a new record
    void aLbSpeedButton5Click(QObject* Sender);  // "Del": deletes the current record at once
    void aLbSpeedButton6Click(QObject* Sender);  // "Save": commit-and-reopen, then the walk back to the node
    void aLbSpeedButton7Click(QObject* Sender);  // "First"
    void aLbSpeedButton8Click(QObject* Sender);  // "Prev"
    void aLbSpeedButton9Click(QObject* Sender);  // "Next"
    void aLbSpeedButton10Click(QObject* Sender); // "Last"

    // ---- web addresses: the field of the current record, unless empty, to the shell as it is
    void aLbButton9Click(QObject* Sender);  // PERSURL of the contact
    void aLbButton10Click(QObject* Sender); // URL of the URL record
    void aLbButton11Click(QObject* Sender); // MOVIEURL of the movie
    void aLbButton32Click(QObject* Sender); // URLS of the password record

    /// The dataset the record buttons act on for the page shown.
    db::Table* RecordDataSet() const;

private:
    /// True while "First" to "Last" rebuild the stored-thumbnail browser instead of moving a dataset.
    bool MovesThumbnailBrowser() const;
    /// "First" to "Last": the move on the page's dataset, or the rebuilt stored-thumbnail browser.
    void MoveRecord(void (db::DataSet::*move)());
    /// Opens the address that `edit` shows for the current record of `table`.
    void OpenAddress(db::Table* table, const char* field, widgets::DBEdit* edit);

    TForm1* m_form;
    RecordPages* m_pages;
};

#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QPoint;
class QWidget;
class TForm1;

namespace explorer {
struct RecordCategory;
}

/// Record cut and paste on the category pages: the menu menTreeItems of pcCategories ("Cut", "Paste") moves
/// the record shown on a category page into the folder last clicked in the tree, within its own category.
/// The move stays in the open tree transaction until the next commit-and-reopen.
class RecordCutPaste : public QObject
{
    Q_OBJECT
public:
    /// Builds the menu, opens it on a right click on the category pages, and follows the input focus.
    explicit RecordCutPaste(TForm1* form);

    /// "Cut": empties every cut slot, then keeps the TREEID of the record shown on the category page (none on
    /// the Files page) and shows "Paste" when there was one. A pending edit of the record is posted first.
    void Cut2Click(QObject* Sender);
    /// "Paste": moves the cut record into the folder last clicked, whose records the page then shows with the
    /// pasted one current; a folder of another category is refused with the category's message, after the tree
    /// is collapsed and the category's root selected. A record no longer found under its cut TREEID is said so.
    void Paste2Click(QObject* Sender);
    /// The focus entered the category pages: the menu's root item is shown.
    void pcCategoriesEnter(QObject* Sender);
    /// The focus left the category pages: the menu's root item is hidden.
    void pcCategoriesExit(QObject* Sender);

    QMenu* menTreeItems;
    QAction* Cut2;   // "Cut"
    QAction* Paste2; // "Paste", hidden until a cut

private:
    void emptySlots();
    /// The folder pasted into, its records read again, the pasted record current.
    void ShowPastedRecord(const explorer::RecordCategory& category, const QString& recordTreeId);
    void popupMenu(const QPoint& at);
    void onFocusChanged(QWidget* old, QWidget* now);
    bool insideCategoryPages(const QWidget* widget) const;

    TForm1* m_form;
    QWidget* m_window;
    QPointer<QWidget> m_categoryPages;
};

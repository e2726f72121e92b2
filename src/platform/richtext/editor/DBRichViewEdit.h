#pragma once

#include "platform/richtext/editor/IncomingContent.h"
#include "platform/richtext/model/DocumentModel.h"
#include "platform/richtext/model/RVStyle.h"

#include "platform/widgets/BoundControl.h"

#include <QStringList>
#include <QTextEdit>

#include <functional>
#include <optional>

namespace richtext {

/// A rich-text editor whose text carries style numbers of a style table (RVStyle): every run of text has a
/// text style, every paragraph a paragraph style. Formatting changes are style conversions: the editor asks
/// a handler for the style that carries the change, once per style the selection uses, and gives the text
/// that style. Bound to a blob field, it shows the current row's document (the DocumentFormat) and writes it
/// back when the row is posted. A stored document it cannot read is shown as an error, read-only, and is
/// never written over.
class DBRichViewEdit : public QTextEdit, public widgets::BoundControl
{
    Q_OBJECT
public:
    /// The conversion handlers: the editor, the style number to convert, the code, whether the conversion
    /// applies to text, and the new style number to set (it starts equal to the style number).
    using ConversionHandler = std::function<void(DBRichViewEdit*, int, int, bool, int&)>;

    explicit DBRichViewEdit(QWidget* parent = nullptr);

    /// The style table the text refers to; the caller keeps ownership.
    void setRVStyle(RVStyle* style);
    RVStyle* rvStyle() const { return m_style; }

    /// The document properties, kept with the document.
    QStringList DocProperties;

    /// The text style at the caret.
    int currentTextStyleNo() const;
    /// The paragraph style at the caret.
    int currentParaStyleNo() const;
    /// The paragraph style of a paragraph that the caret's starts (by Enter, a table's cells, a line): the caret's,
    /// without the page break, which belongs to the caret's paragraph alone. Appended to the table where needed.
    int followingParaStyleNo();
    /// The format of such a paragraph, in the list of the caret's paragraph.
    QTextBlockFormat followingParagraphFormat();

    ConversionHandler OnStyleConversion;
    ConversionHandler OnParaStyleConversion;
    /// Asks OnStyleConversion for every text style of the selection (the caret's style when nothing is
    /// selected) and applies the answers as one editing step.
    void ApplyStyleConversion(int code);
    /// The same for the paragraph styles of the selected paragraphs with OnParaStyleConversion.
    void ApplyParaStyleConversion(int code);
    /// The core of both: `convert` maps a style number to its new number.
    void applyTextStyleMapping(const std::function<int(int)>& convert);
    void applyParaStyleMapping(const std::function<int(int)>& convert);

    /// A link read into the editor: the editor, the target, the load format (kDroppedAddress for an address
    /// dropped or pasted as an address), and the link's text style and stored target to set (they start as
    /// the caret's style and the target itself).
    using ReadHyperlinkHandler = std::function<void(DBRichViewEdit*, const QString&, int, int&, QString&)>;
    static constexpr int kDroppedAddress = 4;
    ReadHyperlinkHandler OnReadHyperlink;

    /// Empties the document (one empty paragraph of style 0, text style 0 at the caret).
    void Clear();
    /// The same as a user's change, one editing step that Undo takes back.
    void clearAsChange();
    /// Lays the document out again.
    void Format();

    /// The document in the stored format.
    QByteArray saveDocument() const;
    /// Replaces the document with a stored one, merging its styles into the table. Throws DocumentError
    /// and leaves the document as it was when the bytes cannot be read. Empty bytes give an empty document.
    void loadDocument(const QByteArray& bytes);
    /// The same for a stored document read already (its pictures are not read again).
    void loadDocument(const RichDocument& stored);
    /// Why the current row's document could not be shown; empty when it was.
    QString documentError() const { return m_error; }

    /// Inserts what `data` holds over the selection, as the user's paste of it does; pictures named relative to a
    /// file come from `folder`. Returns false, changing nothing, when the editor refuses it: read-only, or tables
    /// beyond a limit of the stored format (with a message naming the limit).
    bool pasteMimeData(const QMimeData* data, const QString& folder = QString());
    /// The same in place of the whole document, which starts again from the first styles so that nothing of the
    /// text it replaces formats what comes in; one editing step.
    bool replaceDocument(const QMimeData* data, const QString& folder = QString());
    /// The language of the editor's own messages (see languages::text); the actions set the one chosen.
    QString Language = QStringLiteral("English (US)");
    /// Inserts a picture at the caret, as a user's change. A picture beyond the size a document keeps is
    /// scaled down to it, with a message.
    void insertPicture(const QImage& picture);
    /// The same for a picture file: its bytes are kept as they are (a JPEG stays that JPEG) unless it has to be
    /// scaled down. Returns false, changing nothing, when the file is no picture it can read.
    bool insertPictureFile(const QString& path);
    /// The same for a picture already read.
    void insertPicture(const PictureData& picture);

    /// While on, a row's document is read only when the editor is on screen (shown, its window not minimized)
    /// or its document is asked for: an editor out of sight does not load every document the dataset passes.
    void setLoadWhenShown(bool on);
    /// Reads a document that waits for the editor to be shown, now.
    void loadPending();
    /// While on, the editor takes up no other row than its own after its dataset closes and opens again (a commit
    /// and reopen): when its row is not current again once the program has settled, the editor says that its text
    /// is gone, takes no typing and writes nothing, until the dataset moves to a row or the editor is shown anew.
    /// Off, it shows the row then current.
    void setKeepsItsRow(bool on) { m_keepsItsRow = on; }
    /// True while the editor says that the row it showed is gone.
    bool rowGone() const { return m_gone; }
    /// Shows a row's stored document, as for the bound field: later when hidden and loading when shown; a
    /// document it cannot read is shown as its error, read-only, and never written over.
    void displayDocument(const QByteArray& bytes);
    /// The same for the row `rowKey` (a row's identity, empty when it has none); `noRow` when the dataset has no
    /// row to show. The document the editor holds stays, with its caret, view and undo history, when the row it
    /// was read from or written to comes with the same bytes again, as after a post or a commit and reopen.
    void displayRow(const QByteArray& rowKey, const QByteArray& bytes, bool noRow);
    /// The length of a run without a break opportunity beyond which the editor breaks lines anywhere, as
    /// Qt's line layout takes time growing with the square of such a run.
    static constexpr int kLongRun = 4000;
    /// Whether the text may use the styles `use` (numbers of the table) in place of the characters of `replaced`:
    /// false, with a message, when it would use more than a document keeps.
    bool admitsStyles(const limits::Ranges& replaced, limits::StyleUse use);
    /// Makes the characters [from, to) a link to `target` in the text style `styleNo`, as a user's change.
    void makeLink(int from, int to, const QString& target, int styleNo);
    /// The link target under the caret, or empty.
    QString currentLinkTarget() const;

    void displayField(db::Field* field) override;
    void storeField(db::Field* field) override;

signals:
    /// The user changed the text (bound: a change the dataset took).
    void changed();
    void curTextStyleChanged();
    void curParaStyleChanged();
    /// A link was clicked (with Ctrl held, or in a read-only editor).
    void jump(const QString& target);
    /// A key went down, before the editor handles it.
    void keyDown(int key);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    /// What Copy, Cut and a drag take of the selection: see copiedContent.
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    /// Qt's kinds of content, and a document of our own format (which, when it cannot be read, is refused saying
    /// why).
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void onContentsChanged();
    /// Gives each list item in [from, from + added) the text style of its first text as the paragraph's own, in
    /// the editing step that changed it: Qt draws an item's number in the paragraph's own format, which a stored
    /// document does not keep, and reading one gives it that of the paragraph's first text.
    void followListNumbers(int from, int removed, int added);
    void updateCurrentStyles(bool force);
    /// Enter: a new paragraph in the paragraph style and text style at the caret (without a page break), over
    /// the selection.
    void insertParagraph();
    /// The format showing paragraph style `paraNo` for `block`, which stays in the list it is an item of.
    QTextBlockFormat paragraphFormat(int paraNo, const QTextBlock& block) const;
    /// Gives text and paragraphs that carry no style number (pasted from outside) the numbers of equal
    /// styles, appending styles where needed.
    void adoptForeignFormats(int from, int to);
    /// Reads what `source` holds ahead of inserting it at `at` (over its selection); false, with a message, when the
    /// editor refuses it.
    bool readIncoming(const QMimeData* source, const QTextCursor& at);

    /// Reads and inserts what `source` holds as one editing step; false when refused.
    bool insertIncoming(const QMimeData* source);
    /// Inserts `source`, its formatted content read into `formatted` (none for other data).
    void insertMimeData(const QMimeData* source, const FormattedContent* formatted);
    /// Names the pictures the last insert could not read, in a message.
    void showUnreadablePictures();
    /// Breaks lines anywhere when the document holds a run longer than kLongRun, at word boundaries otherwise.
    void chooseWrapMode();
    void display(const QByteArray& bytes);
    /// Whether the editor is where the user sees it.
    bool onScreen() const;
    /// Whether the document is the one the row `rowKey` holds as `bytes`.
    bool holdsRow(const QByteArray& rowKey, const QByteArray& bytes);
    /// Keeps the document, read-only, while the dataset shows no row, until the event loop comes round again.
    void park();
    /// Ends a wait of park(): the document stays when its row came back, else the row now current is shown (or,
    /// when the editor keeps its row, that its row is gone).
    void settle();
    /// Replaces the document with the notice that its row is gone, read-only.
    void showGone();

    /// The row the document was read from or written to, unchanged since: its identity and bytes. A row posted
    /// new has no identity yet: it is taken from the row shown next with these bytes.
    struct HeldRow
    {
        QByteArray key;
        QByteArray bytes;
        bool keyFollows = false;
    };
    std::optional<HeldRow> m_held;
    bool m_parked = false;
    bool m_settlePosted = false;
    /// The dataset closed while the editor held its row: it waits for it to open again.
    bool m_reopening = false;
    bool m_keepsItsRow = false;
    bool m_gone = false;

    RVStyle m_ownStyle;
    RVStyle* m_style = &m_ownStyle;
    QString m_error;
    bool m_loading = false;
    bool m_followingNumbers = false;
    bool m_loadWhenShown = false;
    bool m_pending = false;
    QByteArray m_pendingKey;
    QByteArray m_pendingBytes;
    QString m_incomingFolder;
    /// Formatted content read ahead of its insert, and the data it was read from.
    std::optional<FormattedContent> m_incoming;
    const QMimeData* m_incomingSource = nullptr;
    QStringList m_unreadablePictures;
    bool m_dropping = false;
    int m_lastTextStyle = -1;
    int m_lastParaStyle = -1;
};

} // namespace richtext

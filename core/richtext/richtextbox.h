#pragma once
// The rich-text box every document, work buffer and preview of the program is.
//
// Index space: a paragraph break of Text counts as two characters (CR LF), and every
// index this class takes or returns (SelStart, Find, the line services) is in that space.
// Qt's own positions are converted internally. A forced line break inside a paragraph
// (U+2028) appears in Text as one vertical tab (0x0B), so it stays one character.
//
// Change: raised once per operation that alters the characters (not their formatting).
// The box's own setters and commands, and every user event (keys, mouse, drop, input
// method), raise it once when the whole operation is complete, caret included. An edit
// made past the box (through document(), a QTextCursor of one's own or QTextEdit's slots)
// raises it as soon as Qt has finished that edit.

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextEdit>
#include <QVariant>

class QContextMenuEvent;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMimeData;
class QMouseEvent;

class RichTextBox : public QTextEdit
{
    Q_OBJECT
public:
    enum FindOption { rtfWholeWord = 2, rtfMatchCase = 4 };
    enum Alignment { rtfLeft = 0, rtfRight = 1, rtfCenter = 2 };

    explicit RichTextBox(QWidget *parent = nullptr);
    ~RichTextBox() override;

    // Whole content.
    QString Text() const;                 // lines end in CR LF
    void setText(const QString &text);    // takes the format of the first character replaced
    QString TextRTF() const;              // one RTF document
    void setTextRTF(const QString &rtf);  // not RTF: goes in as plain text

    // Selection, in CR LF index space.
    int SelStart() const;
    void setSelStart(int index);          // past the end: caret at the end; empties the selection
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString &text); // plain text in the format of the selection's first character
    QString SelRTF() const;
    void setSelRTF(const QString &rtf);   // not RTF: plain text in the caret's format; "" deletes

    // Selection attributes: an invalid QVariant means "mixed" (Null).
    QVariant SelColor() const;            // QColor
    void setSelColor(const QColor &c);
    QVariant SelFontName() const;         // QString
    void setSelFontName(const QString &name);
    QVariant SelFontSize() const;         // double, points
    void setSelFontSize(double points);
    QVariant SelBold() const;             // bool
    void setSelBold(bool on);
    QVariant SelItalic() const;
    void setSelItalic(bool on);
    QVariant SelUnderline() const;
    void setSelUnderline(bool on);
    QVariant SelAlignment() const;        // int, Alignment
    void setSelAlignment(int alignment);

    QColor BackColor() const;
    void setBackColor(const QColor &c);
    int RightMargin() const;              // pixels; 0 = wrap at the box's width
    void setRightMargin(int pixels);
    QFont Font() const;
    void setFont(const QFont &f);

    // Searches from start to the end; selects the first match and returns its index, or -1.
    int Find(const QString &text, int start = 0, int options = 0);
    // Find's match in a text of the box's Text form, without selecting: its index, or -1.
    // before: the character that stands before start where the match is wanted (a null
    // QChar: none), when that is not the one in all; it decides a whole word there.
    static int FindIn(const QString &all, const QString &text, int start, int options,
                      const QChar *before = nullptr);
    // Extends the selection from the caret over the characters in (or, negated, not in) the set.
    void Span(const QString &charSet, bool forward = true, bool negate = false);

    // What a document may hold: its text (a paragraph break counting two characters), and
    // its file, bounded so that any document under the text limit that SaveFile writes
    // (every character as a \uN escape, and its formats) opens again.
    static constexpr qint64 MaxTextChars = 8LL * 1024 * 1024;
    static constexpr qint64 MaxFileBytes = 16 * MaxTextChars;

    // A file that is not RTF arrives as plain text (UTF-8 when valid, else Windows-1252).
    // A missing or unreadable path, a folder, anything but a regular file, and a document
    // over the limits return false with a reason and change nothing; a malformed RTF file
    // returns false with the reader's reason and keeps what it read (*damaged set).
    bool LoadFile(const QString &path, QString *error = nullptr, bool *damaged = nullptr);
    // A document file is replaced atomically and synced to disk. A scratch file (an undo
    // snapshot, written on every edit) is written in place without the sync.
    enum class SaveKind { Document, Scratch };
    bool SaveFile(const QString &path, QString *error = nullptr,
                  SaveKind kind = SaveKind::Document) const;

    // Edit-control line services over display lines at the wrap width.
    int LineCount() const;
    int LineFromChar(int index) const;    // index -1: the caret's line
    int LineIndex(int line) const;        // first character of a line; -1 when there is none
    int LineLength(int index) const;      // length of the line holding index, break excluded
    QString LineText(int line) const;     // break excluded; "" for a line that does not exist
    int FirstVisibleLine() const;

    // A hidden box has no width of its own: it wraps at this many pixels (0 = no wrap,
    // -1 = the box's own width, the default; a box never shown then does not wrap).
    // A RightMargin above 0 takes precedence.
    void setWrapWidth(int pixels);
    int wrapWidth() const;

    // Edit commands through the clipboard (text/rtf and text/plain, never HTML).
    void Copy();
    void Cut();
    void Paste();
    void Clear();
    void UndoEdit();
    // The data offers one of the RTF formats the box pastes with their formatting.
    static bool OffersRtf(const QMimeData *data);

signals:
    void Change();                        // once per content change, after the caret is final
    void KeyPress(int &keyAscii);         // 0 on return cancels the key; another code types it
    void KeyUp(int keyCode, Qt::KeyboardModifiers shift, bool autoRepeat); // keyCode: Qt::Key
    // x, y: pixels in the viewport
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Click();
    // Raised right after Change when the user changed the content by the mouse (a drop, a
    // middle-button paste) or an input method: edits that no key release of their own ends.
    void UserEdit();

protected:
    bool event(QEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    struct Private;
    Private *d;
    friend struct Private;
};

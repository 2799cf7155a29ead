// Form1's edit and format commands, the typing font, and the document box's keys and mouse.

#include "form1.h"

#include "inisettings.h"
#include "richtextbox.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTextCursor>

namespace {

constexpr double TypingSize = 10;

// Keys whose character replaces a selection: printable characters, Backspace, TAB, Enter.
bool replacesSelection(int code)
{
    return code >= 0x20 ? code != 0x7F : code == 8 || code == 9 || code == 10 || code == 13;
}

// Upper or lower case one character at a time, so the text keeps its length: a character
// whose other case would take another number of UTF-16 units (or more than one character,
// as the capital of "ß") stays as it is.
QString mapCase(const QString &text, bool upper)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size();) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate();
        const char32_t cp = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                 : char32_t(text.at(i).unicode());
        const char32_t mapped = upper ? QChar::toUpper(cp) : QChar::toLower(cp);
        const int units = pair ? 2 : 1;
        if (QChar::requiresSurrogates(mapped) == pair)
            out.append(QString::fromUcs4(&mapped, 1));
        else
            out.append(text.mid(i, units));
        i += units;
    }
    return out;
}

} // namespace

void Form1::wireEditCommands()
{
    connect(rtftext, &RichTextBox::KeyPress, this, &Form1::rtftext_KeyPress);
    connect(rtftext, &RichTextBox::MouseDown, this, &Form1::rtftext_MouseDown);
    connect(rtftext, &RichTextBox::MouseUp, this, &Form1::rtftext_MouseUp);
    // The Edit menu is the document's context menu (on a right press), never Qt's own.
    rtftext->setContextMenuPolicy(Qt::PreventContextMenu);
    if (QClipboard *clip = QGuiApplication::clipboard())
        connect(clip, &QClipboard::dataChanged, this, [this] { m_clipboardRtf = -1; });
    Timer1.setInterval(1);
    connect(&Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    Timer1.start();
}

bool Form1::ClipboardHasRtf() const
{
    // Asking another program for the clipboard's formats takes a round trip, so the answer
    // is kept until the clipboard changes.
    if (m_clipboardRtf < 0) {
        const QClipboard *clip = QGuiApplication::clipboard();
        m_clipboardRtf = clip && RichTextBox::OffersRtf(clip->mimeData()) ? 1 : 0;
    }
    return m_clipboardRtf == 1;
}

// ------------------------------------------------------------------ typing font

void Form1::TypingFontRule()
{
    const QString font = NotationFontFor(ReadIni(QStringLiteral("Option"), QStringLiteral("Tela")));
    if (!rtftext->textCursor().hasSelection()) {
        // The timer applies this a thousand times a second: nothing to do when the caret
        // already has it.
        const QTextCharFormat f = rtftext->currentCharFormat();
        if (f.fontFamilies().toStringList() == QStringList{font} && f.fontPointSize() == TypingSize
            && f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().color() == Qt::black)
            return;
    }
    rtftext->setSelFontName(font);
    rtftext->setSelFontSize(TypingSize);
    rtftext->setSelColor(QColor(Qt::black));
}

void Form1::Timer1_Timer()
{
    if (!rtftext->textCursor().hasSelection() && !ClipboardHasRtf())
        TypingFontRule();
}

// ------------------------------------------------------------------ edit commands

void Form1::mnuEditCopy_Click()
{
    rtftext->Copy();
}

void Form1::mnuEditCut_Click()
{
    rtftext->Cut();
    Backup1();
}

void Form1::mnuEditDelete_Click()
{
    rtftext->Clear();
    Backup1();
}

void Form1::mnuSelectAll_Click()
{
    rtftext->setSelStart(0);
    rtftext->setSelLength(int(rtftext->Text().size()));
}

void Form1::mnuEditPaste_Click()
{
    TypingFontRule();
    if (ClipboardHasRtf()) {
        // Rich text comes with its own formatting.
        rtftext->Paste();
        Backup1();
        return;
    }
    // Plain text goes in as it is, in the typing formatting; the TAB expander then puts
    // its TAB-expanded form on the clipboard for the next paste.
    TypingFontRule();
    rtftext2->Paste();
    rtftext->Paste();
    RunTabExpander(QStringLiteral("1"));
    Backup1();
}

// ------------------------------------------------------------------ format commands

namespace {

// The attribute of the selection (or of the caret) is on everywhere.
bool allOn(const QVariant &v)
{
    return v.isValid() && v.toBool();
}

// On where it was not on everywhere (a partly bold selection becomes wholly bold), else
// off; the toolbar button shows the new state.
void toggleAttribute(Form1 &f, QVariant (RichTextBox::*get)() const,
                     void (RichTextBox::*set)(bool), const char *button)
{
    const bool on = !allOn((f.rtftext->*get)());
    (f.rtftext->*set)(on);
    f.TB_ButtonByKey(QString::fromLatin1(button))->setChecked(on);
    f.Backup1();
}

// One replacement of the selection by its other case; the same range is selected again.
void changeCase(Form1 &f, bool upper)
{
    RichTextBox *box = f.rtftext;
    const int start = box->SelStart(), length = box->SelLength();
    box->setSelText(mapCase(box->SelText(), upper));
    box->setSelStart(start);
    box->setSelLength(length);
    f.Backup1();
}

const char *const kAlignKeys[] = {"Left", "Right", "Center"}; // by RichTextBox::Alignment

void align(Form1 &f, int alignment)
{
    f.rtftext->setSelAlignment(alignment);
    // The group keeps the clicked button pressed, also when it was pressed already.
    f.TB_ButtonByKey(QString::fromLatin1(kAlignKeys[alignment]))->setChecked(true);
    f.Backup1();
}

} // namespace

void Form1::mnuBold_Click()
{
    toggleAttribute(*this, &RichTextBox::SelBold, &RichTextBox::setSelBold, "Bold");
}

void Form1::mnuItalic_Click()
{
    toggleAttribute(*this, &RichTextBox::SelItalic, &RichTextBox::setSelItalic, "Italic");
}

void Form1::mnuUnderline_Click()
{
    toggleAttribute(*this, &RichTextBox::SelUnderline, &RichTextBox::setSelUnderline, "Underline");
}

void Form1::mnuUpper_Click()
{
    changeCase(*this, true);
}

void Form1::mnuLowe_Click()
{
    changeCase(*this, false);
}

void Form1::TBLeft_Click()
{
    align(*this, RichTextBox::rtfLeft);
}

void Form1::TBCenter_Click()
{
    align(*this, RichTextBox::rtfCenter);
}

void Form1::TBRight_Click()
{
    align(*this, RichTextBox::rtfRight);
}

// ------------------------------------------------------------------ the document box

void Form1::rtftext_KeyPress(int &keyAscii)
{
    switch (keyAscii) {
    case 1: // Ctrl+A
        mnuSelectAll_Click();
        keyAscii = 0;
        return;
    case 22: // Ctrl+V: the paste route instead of the box's own paste
        // Run once the key has been handled, so the route's snapshots are the paste's
        // only ones and its modal TAB expander does not run inside the key event.
        QTimer::singleShot(0, this, &Form1::mnuEditPaste_Click);
        keyAscii = 0;
        return;
    case 3:  // Ctrl+C
    case 24: // Ctrl+X
    case 26: // Ctrl+Z
        // The box copies, cuts or undoes as it defines; what it copies keeps its formatting.
        return;
    default:
        break;
    }
    // A selection that stays in place keeps its formatting; typed text takes the typing
    // formatting, also where it replaces a selection.
    if (!ClipboardHasRtf()
        && (!rtftext->textCursor().hasSelection() || replacesSelection(keyAscii)))
        TypingFontRule();
    if (keyAscii == 6) // Ctrl+F
        mnuFind_Click();
}

void Form1::rtftext_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button == Qt::RightButton)
        mnuEdit->popup(rtftext->viewport()->mapToGlobal(QPoint(x, y)));
}

void Form1::rtftext_MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    StartFontDialogSync();

    TB_ButtonByKey(QStringLiteral("Bold"))->setChecked(allOn(rtftext->SelBold()));
    TB_ButtonByKey(QStringLiteral("Italic"))->setChecked(allOn(rtftext->SelItalic()));
    TB_ButtonByKey(QStringLiteral("Underline"))->setChecked(allOn(rtftext->SelUnderline()));
    const QVariant alignment = rtftext->SelAlignment(); // invalid when mixed
    for (int code = 0; code < 3; ++code)
        TB_ButtonByKey(QString::fromLatin1(kAlignKeys[code]))
            ->setChecked(alignment.isValid() && alignment.toInt() == code);

    const bool selected = rtftext->textCursor().hasSelection();
    if (selected)
        SetFindText(rtftext->SelText());
    if (!selected && !ClipboardHasRtf())
        TypingFontRule();
}

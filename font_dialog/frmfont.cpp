/*
 * Builds a modeless dialog that turns clicks on fonts, sizes, styles and swatches into formatting
 * calls on the host's document, and shows each choice in a small preview label. Control runs two
 * ways: the click handlers push a choice to the preview, then the document, then the host's backup
 * callback, while the single-shot timer Tm1 pulls the selection's formatting back into the
 * controls with their signals blocked. Label4's font and the colour members m_previewText,
 * m_previewBack and m_sample hold the shared state that the handlers read and rewrite. The
 * constructor creates and connects the controls before Form_Load fills them, and that load ends by
 * starting the first synchronisation. The notation font is separate from the document: it goes to
 * the settings through WriteIni and then to the host.
 */
#include "frmfont.h"

#include "dialogservice.h"
#include "fontdialogengine.h"
#include "inisettings.h"
#include "richtextbox.h"
#include "talvenbutton.h"
#include "twipscolor.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

using namespace kv::fontdlg;

namespace {

const QString PreviewFace = QStringLiteral("MS Sans Serif");
const QString PreviewText = QStringLiteral("Abc");
// The preview never takes the document's real size: it stays at 12 points, or 14 after a size is
// picked, so a choice of 200 cannot outgrow the label.
constexpr double PreviewPoints = 12;
constexpr double PreviewPickedSizePoints = 14;

QGroupBox *group(const QString &title, QWidget *parent)
{
    return new QGroupBox(title, parent);
}

QFont previewFace(double points)
{
    QFont f(PreviewFace);
    f.setPointSizeF(points);
    return f;
}

} // namespace

// The host's document and callbacks may each be empty; the handlers test them before use. Signals
// are connected before the lists are filled, which is why Form_Load has to block them.
frmFont::frmFont(Host host, DialogService *dialogs, QWidget *owner)
    : QDialog(owner), m_host(std::move(host)), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmFont"));
    setWindowTitle(Caption);
    setModal(false);
    // Closing destroys the dialog, so it must be created with new, and nobody may use a plain
    // pointer to it after close().
    setAttribute(Qt::WA_DeleteOnClose);

    // --- font and size ---
    auto *fontBox = group(QStringLiteral(" Font "), this);
    List1 = new QListWidget(fontBox);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setMinimumWidth(170);
    (new QVBoxLayout(fontBox))->addWidget(List1);

    auto *sizeBox = group(QStringLiteral(" Size "), this);
    T1 = new QLineEdit(QStringLiteral(" 0"), sizeBox);
    T1->setObjectName(QStringLiteral("T1"));
    List2 = new QListWidget(sizeBox);
    List2->setObjectName(QStringLiteral("List2"));
    auto *sizeLayout = new QVBoxLayout(sizeBox);
    sizeLayout->addWidget(T1);
    sizeLayout->addWidget(List2, 1);
    sizeBox->setFixedWidth(84);

    // --- appearance and example ---
    auto *appearanceBox = group(QStringLiteral(" Appearance  "), this);
    Check1 = new QCheckBox(QStringLiteral("Bold"), appearanceBox);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("Italic"), appearanceBox);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check3 = new QCheckBox(QStringLiteral("Underline"), appearanceBox);
    Check3->setObjectName(QStringLiteral("Check3"));
    auto *appearance = new QVBoxLayout(appearanceBox);
    appearance->addWidget(Check1);
    appearance->addWidget(Check2);
    appearance->addWidget(Check3);
    appearance->addStretch(1);

    auto *exampleBox = group(QStringLiteral(" Example "), this);
    Label4 = new QLabel(exampleBox);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setAutoFillBackground(true);
    Label4->setFrameShape(QFrame::Panel);
    Label4->setFrameShadow(QFrame::Sunken);
    Label4->setMinimumSize(120, 64);
    Label3 = new QLabel(exampleBox);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAutoFillBackground(true);
    Label3->setFrameShape(QFrame::Panel);
    Label3->setFrameShadow(QFrame::Sunken);
    Label3->setFixedHeight(14);
    auto *example = new QVBoxLayout(exampleBox);
    example->addWidget(Label4, 1);
    example->addWidget(Label3);

    // --- where colours go ---
    auto *applyBox = group(QStringLiteral(" Apply Color "), this);
    Op1 = new QRadioButton(QStringLiteral("In the Text"), applyBox);
    Op1->setObjectName(QStringLiteral("Op1"));
    Op2 = new QRadioButton(QStringLiteral("In the Back"), applyBox);
    Op2->setObjectName(QStringLiteral("Op2"));
    // Radio buttons exclude each other within one parent, so this pair in applyBox and the
    // Option1/Option2 pair in settingsBox are independent of each other.
    Op1->setChecked(true);
    Command3 = new QPushButton(QStringLiteral("More Colors"), applyBox);
    Command3->setObjectName(QStringLiteral("Command3"));
    auto *apply = new QHBoxLayout(applyBox);
    apply->addWidget(Op1);
    apply->addWidget(Op2);
    apply->addStretch(1);
    apply->addWidget(Command3);

    // --- the swatches, placed in twips as the design has them ---
    auto *colorsBox = group(QStringLiteral(" Colors "), this);
    // This widget has no layout. Form_Load places the frames and buttons in it by coordinates and
    // then fixes its size, without which colorsBox would not know how much room they need.
    auto *grid = new QWidget(colorsBox);
    grid->setObjectName(QStringLiteral("SwatchGrid"));
    auto *colors = new QVBoxLayout(colorsBox);
    colors->addWidget(grid, 0, Qt::AlignLeft | Qt::AlignTop);
    const SwatchPalette &palette = SwatchPalette::instance();
    for (int i = 0; i < SwatchCount; ++i) {
        KB[i] = new QFrame(grid);
        KB[i]->setObjectName(QStringLiteral("KB%1").arg(i));
        KB[i]->setFrameShape(QFrame::Panel);
        KB[i]->setFrameShadow(QFrame::Sunken);
        G1[i] = new TalvenButton(grid, QStringLiteral("G1"));
        PropertyBag design;
        // Without a valid table at(i) could run past the end, so every button becomes the same
        // grey. 0xC0C0C0 has three equal bytes and reads the same in BGR and RGB order.
        const Swatch swatch = palette.valid() ? palette.swatches().at(i) : Swatch{0xC0C0C0, QString()};
        design.WriteProperty(QStringLiteral("BackColor"), qlonglong(swatch.bgr));
        design.WriteProperty(QStringLiteral("Caption"), QString(), QStringLiteral("G1"));
        design.WriteProperty(QStringLiteral("OriginalPicSizeW"), 0);
        design.WriteProperty(QStringLiteral("OriginalPicSizeH"), 0);
        QFont face(PreviewFace);
        face.setPointSizeF(8.25);
        design.WriteProperty(QStringLiteral("Font"), face);
        G1[i]->ReadProperties(design);
        if (!swatch.tooltip.isEmpty())
            G1[i]->setToolTip(swatch.tooltip);
        // The index is captured by value; a reference to the loop variable would dangle once the
        // loop is over.
        connect(G1[i], &TalvenButton::Click, this, [this, i] { G1_Click(i); });
    }

    // --- the notation font ---
    auto *settingsBox = group(QStringLiteral(" Settings "), this);
    Option1 = new QRadioButton(QStringLiteral("Use Courier New as your Default Font"), settingsBox);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Use Lucida Console as your Default Font"), settingsBox);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setChecked(true);
    Command1 = new QPushButton(QStringLiteral("Save"), settingsBox);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto *settings = new QVBoxLayout(settingsBox);
    settings->addWidget(Option1);
    settings->addWidget(Option2);
    settings->addStretch(1);
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    saveRow->addWidget(Command1);
    settings->addLayout(saveRow);

    Command2 = new QPushButton(QStringLiteral("&Exit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    Tm1 = new QTimer(this);
    Tm1->setObjectName(QStringLiteral("Tm1"));
    // One start gives one timeout, so the controls follow the selection only when startSync asks
    // for it, not continuously.
    Tm1->setSingleShot(true);
    Tm1->setInterval(1);

    auto *layout = new QGridLayout(this);
    layout->addWidget(fontBox, 0, 0, 2, 1);
    layout->addWidget(sizeBox, 0, 1, 2, 1);
    layout->addWidget(appearanceBox, 0, 2);
    layout->addWidget(exampleBox, 0, 3);
    layout->addWidget(applyBox, 1, 2, 1, 2);
    layout->addWidget(colorsBox, 2, 0);
    layout->addWidget(settingsBox, 2, 1, 1, 3);
    auto *exitRow = new QHBoxLayout;
    exitRow->addStretch(1);
    exitRow->addWidget(Command2);
    layout->addLayout(exitRow, 3, 0, 1, 4);

    // Mouse, keyboard and setCurrentRow all arrive here, so a choice is applied however it was
    // made. Row -1 means there is no current entry and is ignored.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) { if (row >= 0) List1_Click(); });
    connect(List2, &QListWidget::currentRowChanged, this, [this](int row) { if (row >= 0) List2_Click(); });
    // A click on the entry already chosen applies it too when the selection differs from it
    // (after following a selection of several fonts or sizes, say).
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // A click on a new entry has already run List1_Click through currentRowChanged; comparing
        // with the document keeps the same click from applying the font and taking a snapshot
        // twice.
        if (m_host.document && m_host.document->SelFontName() != QVariant(item->text()))
            List1_Click();
    });
    connect(List2, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (m_host.document
            && m_host.document->SelFontSize() != QVariant(LeadingNumber(item->text())))
            List2_Click();
    });
    // textEdited reports only the user's typing. Text set by code, as in List2_Click, does not
    // come back through T1_Change.
    connect(T1, &QLineEdit::textEdited, this, [this] { T1_Change(); });
    // clicked, unlike toggled, is not sent by setChecked, so only the user's own click reaches the
    // style handlers.
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
    connect(Check3, &QCheckBox::clicked, this, [this] { Check3_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Tm1, &QTimer::timeout, this, [this] { Tm1_Timer(); });

    setPreviewFont(previewFace(PreviewPoints));
    setPreviewText(PreviewText);
    // m_previewBack starts as an invalid colour. Taking the label's own background here gives the
    // later calls, which pass m_previewBack back unchanged, a real colour to keep.
    setPreviewColors(Qt::black, Label4->palette().color(QPalette::Window));
    setSampleColor(Qt::black);

    Form_Load();
}

frmFont::~frmFont() = default;

// Runs once, at the end of the constructor, since it needs every control to exist. Negative host
// metrics are replaced by the system's values; the style gives its scroll-bar width in pixels, so
// that one is converted to twips.
void frmFont::Form_Load()
{
    const int scrollBar = m_host.scrollBarTwips >= 0
                              ? m_host.scrollBarTwips
                              : PixelsToTwips(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    const QStringList families = QFontDatabase::families();
    const int fontCount = m_host.fontCount >= 0 ? m_host.fontCount : int(families.size());

    const SwatchPalette &palette = SwatchPalette::instance();
    QRect area;
    for (int i = 0; i < SwatchCount; ++i) {
        const SwatchPlace place = palette.place(i, scrollBar, fontCount);
        KB[i]->setGeometry(TwipsToPixels(place.cell));
        G1[i]->setGeometry(TwipsToPixels(place.swatch));
        // Frame and button are siblings and overlap, so the button must lie on top to be seen and
        // clicked.
        G1[i]->raise();
        // The union of all rectangles gives the space used; the first pass starts from a null
        // rectangle, which adds nothing.
        area |= KB[i]->geometry() | G1[i]->geometry();
    }
    // QRect::right() is the last pixel inside, hence the + 1; adding left() repeats the left
    // margin on the right. An area starting at 8 and 200 wide has right() 207, and 207 + 1 + 8 =
    // 216 leaves 8 on both sides. Height works the same way.
    if (QWidget *grid = KB[0]->parentWidget())
        grid->setFixedSize(area.right() + 1 + area.left(), area.bottom() + 1 + area.top());

    {
        // Filling the lists and parking the current entry would otherwise send currentRowChanged
        // and format the document before the user has chosen anything.
        const QSignalBlocker b1(List1);
        const QSignalBlocker b2(List2);
        List1->addItems(FontListFamilies(families, [](const QString &name) {
            return QFont::substitutes(name);
        }));
        List2->addItems(SizeEntries());
        // A list that gets the focus without a current entry makes its first entry current,
        // which would apply it: park the current entry on the first one, chosen by no one.
        for (QListWidget *list : {List1, List2})
            if (list->count() > 0)
                list->selectionModel()->setCurrentIndex(list->model()->index(0, 0),
                                                        QItemSelectionModel::NoUpdate);
    }
    startSync();
}

// Starting a timer that is already running restarts it, so several requests in quick succession
// end in one Tm1_Timer call.
void frmFont::startSync()
{
    Tm1->start();
}

// --- the preview ---

QFont frmFont::previewFont() const
{
    return Label4->font();
}

QColor frmFont::previewTextColor() const
{
    return m_previewText;
}

QColor frmFont::previewBackColor() const
{
    return m_previewBack;
}

QColor frmFont::sampleColor() const
{
    return m_sample;
}

void frmFont::setPreviewFont(const QFont &font)
{
    Label4->setFont(font);
}

void frmFont::setPreviewText(const QString &text)
{
    // Returning here also skips the size reset below, so a preview enlarged to 14 keeps its size
    // when the text stays the same. Callers that need 12 set it themselves.
    if (text == Label4->text())
        return;
    Label4->setText(text);
    QFont f = Label4->font();
    f.setPointSizeF(PreviewPoints);
    setPreviewFont(f);
}

// Takes both colours every time; a caller changing only one passes the stored member for the
// other. The members are what G1_Click and Command3_Click read back.
void frmFont::setPreviewColors(const QColor &text, const QColor &back)
{
    m_previewText = text;
    m_previewBack = back;
    QPalette p = Label4->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Window, back);
    Label4->setPalette(p);
}

void frmFont::setSampleColor(const QColor &color)
{
    m_sample = color;
    QPalette p = Label3->palette();
    p.setColor(QPalette::Window, color);
    Label3->setPalette(p);
}

// Judges by the family now set on Label4, so the preview font must be set before the call, as
// List1_Click and Tm1_Timer do. The prefix has eight characters, which is why left(8) is enough to
// test.
void frmFont::CheckOwnFontSample()
{
    // A diagram font would draw chord frames; the preview names it instead.
    if (IsOwnFont(Label4->font().family().left(8))) {
        setPreviewText(OwnFontPrefix);
        QFont f = Label4->font();
        f.setFamily(PreviewFace);
        f.setPointSizeF(PreviewPoints);
        setPreviewFont(f);
    }
}

// Used by the two list handlers, which take no snapshot while the dialog is hidden. The style,
// swatch and colour handlers call the backup without this test.
void frmFont::backupIfVisible()
{
    if (isVisible() && m_host.backup)
        m_host.backup();
}

// --- handlers ---

void frmFont::List1_Click()
{
    const QListWidgetItem *item = List1->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    QFont f = Label4->font();
    f.setPointSizeF(PreviewPoints);
    if (!Check1->isChecked())
        f.setBold(false);
    setPreviewFont(f);
    setPreviewText(PreviewText);
    // Read again because setPreviewText may just have changed the label's font; the older copy
    // would undo that.
    f = Label4->font();
    f.setFamily(name);
    setPreviewFont(f);
    CheckOwnFontSample();
    // The document gets the name from the list, not the preview's family, which CheckOwnFontSample
    // may have replaced.
    if (m_host.document)
        m_host.document->setSelFontName(name);
    backupIfVisible();
}

void frmFont::List2_Click()
{
    const QListWidgetItem *item = List2->currentItem();
    if (!item)
        return;
    {
        const QSignalBlocker block(T1);
        T1->setText(item->text());
    }
    QFont f = Label4->font();
    // The preview shows 14 points for any size picked. Choosing " 36" puts " 36" in T1 and gives
    // the document 36, while the label stays at 14.
    f.setPointSizeF(PreviewPickedSizePoints);
    setPreviewFont(f);
    if (m_host.document)
        m_host.document->setSelFontSize(LeadingNumber(T1->text()));
    backupIfVisible();
}

// Applies a typed size as soon as it matches an entry. Typing 12 does nothing after the "1", which
// is below the smallest size; after the "2" it selects row 7, as the list starts at 5, and
// List2_Click rewrites T1 as " 12".
void frmFont::T1_Change()
{
    const int entry = SizeEntryForTyped(T1->text());
    if (entry >= 0 && entry != List2->currentRow())
        List2->setCurrentRow(entry); // runs List2_Click
    // Runs with or without a match, so the next digit is appended: " 12" followed by 0 becomes "
    // 120".
    T1->setCursorPosition(T1->text().size());
}

// Shared by the three style boxes; the two member pointers name the matching setters of QFont and
// RichTextBox. clicked arrives after the box has changed, so isChecked() is already the new state.
void frmFont::applyStyle(QCheckBox *box, void (QFont::*preview)(bool),
                         void (RichTextBox::*selection)(bool))
{
    const bool on = box->isChecked();
    QFont f = Label4->font();
    (f.*preview)(on);
    setPreviewFont(f);
    if (m_host.document)
        (m_host.document->*selection)(on);
    if (m_host.backup)
        m_host.backup();
}

void frmFont::Check1_Click()
{
    applyStyle(Check1, &QFont::setBold, &RichTextBox::setSelBold);
}

void frmFont::Check2_Click()
{
    applyStyle(Check2, &QFont::setItalic, &RichTextBox::setSelItalic);
}

void frmFont::Check3_Click()
{
    applyStyle(Check3, &QFont::setUnderline, &RichTextBox::setSelUnderline);
}

void frmFont::G1_Click(int index)
{
    if (index < 0 || index >= SwatchCount)
        return;
    // Read from the button rather than the palette, so the grey used without a valid table works
    // too. The low byte is red: 0x0000FF gives pure red.
    const QColor c = ColorFromBGR(G1[index]->BackColor());
    RichTextBox *doc = m_host.document;
    if (Op1->isChecked()) {
        setPreviewColors(c, m_previewBack);
        if (doc)
            doc->setSelColor(m_previewText);
        setSampleColor(c);
    } else if (Op2->isChecked()) {
        // Only the background changes here: the sample label keeps the last text colour, and the
        // document call is setBackColor, not a selection setter.
        setPreviewColors(m_previewText, c);
        if (doc)
            doc->setBackColor(m_previewBack);
    }
    if (m_host.backup)
        m_host.backup();
    // With nothing selected the colour concerns the text typed next, so the focus goes to the
    // document. With a selection it stays here for further choices.
    if (doc && doc->SelLength() == 0) {
        doc->activateWindow();
        doc->setFocus();
    }
}

void frmFont::Command3_Click()
{
    DialogService &dlg = m_dialogs ? *m_dialogs : dialogs();
    const ColorDialogResult r = dlg.chooseColor(m_previewText);
    if (!r.accepted || !r.color.isValid())
        return; // cancelled: nothing changes
    // The chosen colour may be held in another model such as HSV, and QColor compares unequal
    // across models, so it is brought to RGB before being stored.
    const QColor c = r.color.toRgb();
    setSampleColor(c);
    setPreviewColors(c, m_previewBack);
    RichTextBox *doc = m_host.document;
    if (doc && Op1->isChecked())
        doc->setSelColor(c);
    else if (doc && Op2->isChecked())
        doc->setBackColor(c);
    if (m_host.backup)
        m_host.backup();
}

// Copies the selection's formatting into the controls and the preview. Values the document reports
// as invalid, such as a size with no single answer, are handled one by one below.
void frmFont::Tm1_Timer()
{
    // Has an effect when the handler is called directly while a timeout is pending: the waiting
    // run is dropped.
    Tm1->stop();
    RichTextBox *doc = m_host.document;
    if (!doc)
        return;
    // Reading the selection into the controls changes nothing in the document: every
    // control is set with its signals blocked.
    const QSignalBlocker b1(List1), b2(List2), b3(T1), b4(Check1), b5(Check2), b6(Check3);

    const QVariant size = doc->SelFontSize();
    if (size.isValid()) {
        L5 = QString::number(size.toDouble());
        // L5 keeps the exact size while the list shows the whole number of size + 0.25: 11.5 gives
        // 11.75 and shows 11, 11.8 gives 12.05 and shows 12. Without a matching entry, List2 and
        // T1 stay as they were.
        const int entry = SizeEntryForPoints(size.toDouble());
        if (entry >= 0) {
            List2->setCurrentRow(entry);
            T1->setText(List2->item(entry)->text());
        }
    }

    QFont f = Label4->font();
    const auto follow = [&](QCheckBox *box, const QVariant &state, void (QFont::*set)(bool)) {
        // An invalid state counts as off, so the box is cleared and the preview loses the style.
        const bool on = state.isValid() && state.toBool();
        box->setChecked(on);
        (f.*set)(on);
    };
    follow(Check1, doc->SelBold(), &QFont::setBold);
    follow(Check2, doc->SelItalic(), &QFont::setItalic);
    follow(Check3, doc->SelUnderline(), &QFont::setUnderline);

    const QVariant color = doc->SelColor();
    const QColor c = color.isValid() ? color.value<QColor>() : QColor(Qt::black);
    setSampleColor(c);
    // Only the text colour follows the selection; the preview's background stays at the last one
    // set in this dialog.
    setPreviewColors(c, m_previewBack);

    const QVariant name = doc->SelFontName();
    if (name.isValid()) {
        const QList<QListWidgetItem *> found = List1->findItems(name.toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A family missing from the list leaves the current entry, the preview's family and its
        // text alone.
        if (!found.isEmpty()) {
            List1->setCurrentItem(found.first());
            f.setFamily(found.first()->text());
            setPreviewText(PreviewText);
        }
    }
    f.setPointSizeF(PreviewPoints);
    // f collected style and family over the steps above and is applied once, replacing the size
    // setPreviewText may have set on the label. The diagram-font check has to follow, since it
    // reads the label.
    setPreviewFont(f);
    CheckOwnFontSample();
}

void frmFont::Option1_Click()
{
    // Command1's enabled state marks a choice not yet stored: a successful save disables it, a
    // click on either option enables it again, and Command2_Click tests it.
    Command1->setEnabled(true);
}

void frmFont::Option2_Click()
{
    Command1->setEnabled(true);
}

// Stores the choice first and tells the host last. When writing fails it returns before
// setNotationFont, so the running program does not use a font that was not saved.
void frmFont::Command1_Click()
{
    DialogService &dlg = m_dialogs ? *m_dialogs : dialogs();
    const NotationChoice choice = NotationChoiceFor(Option1->isChecked());
    QString error;
    if (!WriteIni(QStringLiteral("Option"), QStringLiteral("Tela"), choice.tela, &error)) {
        // Not saved: say so, and keep "Save" for another try.
        dlg.messageBox(QStringLiteral("The default font could not be saved.\n%1").arg(error),
                       MsgButtons::OK, MsgIcon::Exclamation, SaveTitle);
        return;
    }
    dlg.messageBox(choice.message, MsgButtons::OK, MsgIcon::Information, SaveTitle);
    if (m_host.setNotationFont)
        m_host.setNotationFont(choice.font);
    Command1->setEnabled(false);
}

// Stores a pending choice before closing. Closing the window by its title bar does not pass
// through here, so it stores nothing.
void frmFont::Command2_Click()
{
    if (Command1->isEnabled())
        Command1_Click();
    close();
}

/*
 * Builds a modeless window that previews an empty tablature block and writes it into the document
 * given to the constructor. Construction runs in a fixed order: widgets, signal connections,
 * fonts, then the load step that sets the starting choices. A change of instrument, column count
 * or string order ends in UpdatePreview, which reads the controls and rewrites the preview labels.
 * Inserting reads the same controls afresh, picks a pattern by screen width, formats the text in a
 * hidden rich text box and copies it as RTF to the caret.
 */
#include "frmtab.h"

#include "dialogservice.h"
#include "editlines.h"
#include "richtextbox.h"
#include "tabpatterns.h"
#include "twipscolor.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace kv::tab;

// The document and the dialog service are kept as plain pointers and not deleted here, so both
// must outlive the dialog. The widgets belong to their Qt parents.
FrmTab::FrmTab(RichTextBox *document, std::function<void()> backup, DialogService *dialogs,
               QWidget *owner)
    : QDialog(owner), m_document(document), m_backup(std::move(backup)), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("FrmTab"));
    setWindowTitle(Caption);
    setModal(false);
    // Closing unloads the dialog: the next opening starts from the design again.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *instrumentBox = new QGroupBox(QStringLiteral(" Instrument "), this);
    C1 = new QComboBox(instrumentBox);
    C1->setObjectName(QStringLiteral("C1"));
    for (const Instrument &ins : TabPatterns::instance().instruments())
        C1->addItem(ins.entry);
    (new QVBoxLayout(instrumentBox))->addWidget(C1);

    auto *columnsBox = new QGroupBox(QStringLiteral("Columns"), this);
    C2 = new QComboBox(columnsBox);
    C2->setObjectName(QStringLiteral("C2"));
    for (int k = 0; k < MaxMeasures; ++k)
        C2->addItem(QString::number(k));
    (new QVBoxLayout(columnsBox))->addWidget(C2);

    // Nothing is chosen until the load step chooses it.
    C1->setCurrentIndex(-1);
    // A combo box selects its first item as it is filled, and setting an index it already has
    // emits nothing. Without the reset, the load step's choice of index 0 would raise no C1_Click.
    C2->setCurrentIndex(-1);

    Ot1 = new QRadioButton(QStringLiteral("Put the high E (the thin string) on the top"), this);
    Ot1->setObjectName(QStringLiteral("Ot1"));
    Ot2 = new QRadioButton(QStringLiteral("Put the low E (the thick string) on the top"), this);
    Ot2->setObjectName(QStringLiteral("Ot2"));
    // Checked before the signals are connected, so no handler runs while the preview labels do not
    // exist yet.
    Ot1->setChecked(true);

    auto *picture1 = new QFrame(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setFrameShape(QFrame::StyledPanel);
    picture1->setFrameShadow(QFrame::Sunken);
    picture1->setAutoFillBackground(true);
    QPalette pal = picture1->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    picture1->setPalette(pal);
    auto *preview = new QVBoxLayout(picture1);
    preview->setSpacing(0);
    preview->setContentsMargins(8, 6, 8, 6);
    Label3 = new QLabel(TabMarker, picture1);
    Label3->setObjectName(QStringLiteral("Label3"));
    preview->addWidget(Label3);
    const QStringList design{QStringLiteral("E"), QStringLiteral("B"), QStringLiteral("G"),
                             QStringLiteral("D"), QStringLiteral("A"), QStringLiteral("E"),
                             QStringLiteral("Guitar Tablature"), QStringLiteral("================")};
    // The design list needs an entry for each label, since design[k] is read without a check; both
    // have 8.
    for (int k = 0; k < int(M.size()); ++k) {
        M[k] = new QLabel(design[k], picture1);
        M[k]->setObjectName(QStringLiteral("M%1").arg(k + 1));
        M[k]->setTextFormat(Qt::PlainText);
        preview->addWidget(M[k]);
    }
    preview->addStretch(1);

    InserTab = new QPushButton(QStringLiteral("Insert Tablature"), this);
    InserTab->setObjectName(QStringLiteral("InserTab"));
    TabOut = new QPushButton(QStringLiteral("Exit"), this);
    TabOut->setObjectName(QStringLiteral("TabOut"));

    R1 = new RichTextBox(this);
    R1->setObjectName(QStringLiteral("R1"));
    R1->hide();

    auto *options = new QVBoxLayout;
    options->addWidget(Ot1);
    options->addWidget(Ot2);
    options->addStretch(1);

    auto *top = new QHBoxLayout;
    top->addWidget(instrumentBox);
    top->addWidget(columnsBox);
    top->addLayout(options, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(InserTab);
    buttons->addWidget(TabOut);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(picture1, 1);
    layout->addLayout(buttons);

    connect(C1, &QComboBox::currentIndexChanged, this, [this] { C1_Click(); });
    connect(C2, &QComboBox::currentIndexChanged, this, [this] { C2_Click(); });
    // A switch toggles both radio buttons, one off and one on. Acting on the one turned on redraws
    // the preview once instead of twice.
    connect(Ot1, &QRadioButton::toggled, this, [this](bool on) { if (on) Ot1_Click(); });
    connect(Ot2, &QRadioButton::toggled, this, [this](bool on) { if (on) Ot2_Click(); });
    connect(InserTab, &QPushButton::clicked, this, [this] { InserTab_Click(); });
    connect(TabOut, &QPushButton::clicked, this, [this] { TabOut_Click(); });

    // Needs Label3, M and R1 to exist. Form_Load comes last because its index changes must reach
    // the connections above.
    setFace(m_face);
    Form_Load();
}

FrmTab::~FrmTab() = default;

void FrmTab::Form_Load()
{
    // C1 is still at -1, so this call returns without touching the labels. Choosing index 0 then
    // draws the bare string letters, as C2 is at -1, and choosing index 4 in C2 adds the
    // five-measure pattern. With no instruments C1 stays at -1 and the design texts remain.
    UpdatePreview();
    C1->setCurrentIndex(0);   // raises C1_Click
    C2->setCurrentIndex(MaxMeasures - 1); // raises C2_Click
}

void FrmTab::setFace(const QString &face)
{
    m_face = face;
    QFont f(face);
    f.setPointSizeF(LabelPoints);
    // If the face is not installed, the hint asks for a fixed-pitch substitute, so the bar lines
    // of the rows stay in line.
    f.setStyleHint(QFont::Monospace);
    Label3->setFont(f);
    for (QLabel *label : M)
        label->setFont(f);
    QFont block(face);
    block.setPointSizeF(BlockPoints);
    R1->setFont(block);
}

// A source that was set wins, then the owner's screen, then the primary one. A screen 1920 pixels
// wide gives 1920 * 15 = 28800 twips, which PatternWidth turns back into 1920. With no screen the
// result is 0, which fits no family because parse refuses widths of 0 or less.
double FrmTab::screenWidthTwips() const
{
    if (m_screenWidthTwips)
        return m_screenWidthTwips();
    const QWidget *owner = parentWidget() ? parentWidget() : this;
    const QScreen *screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    return screen ? double(PixelsToTwips(screen->geometry().width())) : 0.0;
}

void FrmTab::C1_Click()
{
    C2_Click();
}

void FrmTab::C2_Click()
{
    UpdatePreview();
}

void FrmTab::Ot1_Click()
{
    UpdatePreview();
}

void FrmTab::Ot2_Click()
{
    UpdatePreview();
}

void FrmTab::UpdatePreview()
{
    const TabPatterns &table = TabPatterns::instance();
    const int instrument = C1->currentIndex();
    if (instrument < 0 || instrument >= table.instruments().size())
        return;
    const QString p = table.previewPattern(C2->currentIndex() + 1);
    const Instrument &ins = table.instruments().at(instrument);
    const QStringList &rows = ins.rows(Ot1->isChecked() ? StringOrder::HighOnTop : StringOrder::LowOnTop);
    // k runs on through the labels: six strings fill M1 to M6, then title and underline take M7
    // and M8. Four strings end at M6, and the last loop blanks the rest so nothing of a longer
    // instrument stays behind. Rows beyond the labels are dropped.
    int k = 0;
    for (const QString &letter : rows)
        if (k < int(M.size()))
            M[k++]->setText(letter + p);
    if (k < int(M.size()))
        M[k++]->setText(ins.title);
    if (k < int(M.size()))
        M[k++]->setText(ins.underline);
    while (k < int(M.size()))
        M[k++]->setText(QString());
}

// Nine entries whatever the instrument, as unused labels come back as empty strings.
QStringList FrmTab::previewLines() const
{
    QStringList lines{Label3->text()};
    for (const QLabel *label : M)
        lines.append(label->text());
    return lines;
}

bool FrmTab::InserTab_Click()
{
    const TabPatterns &table = TabPatterns::instance();
    const int m = C2->currentIndex();
    const int instrument = C1->currentIndex();
    // No message is shown for these cases. The instrument check also covers a table that failed to
    // load, which has no instruments.
    if (!m_document || m < 0 || instrument < 0 || instrument >= table.instruments().size())
        return false;

    // The width decides before anything changes, so a screen without a pattern leaves the
    // document as it was.
    const double w = PatternWidth(screenWidthTwips());
    if (parentWidget())
        parentWidget()->update();
    // The measure count is the preview's, but the family is chosen by screen width, so the
    // inserted rows can differ in length from those previewed.
    const std::optional<QString> pattern = table.insertPattern(w, m + 1);
    if (!pattern) {
        DialogService &dlg = m_dialogs ? *m_dialogs : dialogs();
        dlg.messageBox(QStringLiteral("No tablature was inserted: its bar lines are made for "
                                      "screens %1 pixels wide, and this screen is %2 pixels wide.")
                           .arg(table.widthsText(), QString::number(w, 'g', 8)),
                       MsgButtons::OK, MsgIcon::Information, Caption);
        return false;
    }

    RichTextBox &doc = *m_document;
    // A block starts on a line of its own.
    if (GetLineLength(doc, doc.SelStart()) != 0) {
        doc.setSelRTF(QString());
        doc.setSelRTF(QStringLiteral("\r\n"));
    }

    // The block takes the scratch box's formatting: the face, the block size, regular.
    R1->setTextRTF(QString());
    R1->setSelFontName(m_face);
    R1->setSelFontSize(BlockPoints);
    R1->setSelBold(false);
    R1->setSelItalic(false);
    R1->setSelUnderline(false);
    const StringOrder order = Ot1->isChecked() ? StringOrder::HighOnTop : StringOrder::LowOnTop;
    R1->setSelRTF(BlockText(table.instruments().at(instrument), order, *pattern));

    // All of the scratch box as a selection: a whole document's RTF would close its last
    // line with a paragraph mark, and the block ends without a line break.
    R1->setSelStart(0);
    R1->setSelLength(R1->Text().size());
    const QString rtf = R1->SelRTF();

    // The caret's position before and after the insertion brackets the block: from 120 to 400,
    // say, 280 characters are selected and aligned.
    const int start = doc.SelStart();
    doc.setSelRTF(rtf);
    const int end = doc.SelStart();
    // Left-aligned whatever the caret's paragraph was, so a centred line does not centre
    // the bar lines.
    doc.setSelStart(start);
    doc.setSelLength(end - start);
    doc.setSelAlignment(RichTextBox::rtfLeft);
    doc.setSelStart(end);

    // Called last, so the snapshot includes the alignment. Calling an empty std::function would
    // throw, hence the test.
    if (m_backup)
        m_backup();
    return true;
}

void FrmTab::TabOut_Click()
{
    // With WA_DeleteOnClose set, an accepted close also schedules the dialog's deletion, so
    // pointers to it must not be used afterwards.
    close();
}

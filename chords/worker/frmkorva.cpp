// The chord worker window: its design, the Create Chord Notation run and the result view.

#include "frmkorva.h"

#include "chordlookup.h"
#include "dialogservice.h"
#include "normaliser.h"
#include "recordset.h"
#include "richtextbox.h"
#include "twipscolor.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>

namespace {

// Every size and place in this window is given in twips and converted here; a later resize or
// move, as in showResult(), has to go through it too.
int px(int twips) { return TwipsToPixels(twips); }

void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

// The three result lists differ only in name, left edge and text colour. In Pic2 they start at 0,
// 1920 and 3845 and are 1935 wide, so neighbouring frames overlap by 15 and 10 twips.
QListWidget *chordList(QWidget *parent, const char *name, int left, const QColor &text)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    place(list, left, 240, 1935, 1425);
    list->setFont(QFont(QStringLiteral("Lucida Console"), 9));
    QPalette pal = list->palette();
    pal.setColor(QPalette::Text, text);
    list->setPalette(pal);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption, int left, int top,
              int width)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    place(l, left, top, width, 240);
    return l;
}

} // namespace

FrmKorva::FrmKorva(WorkerHost &host, const QString &notationFont, QWidget *parent)
    : QDialog(parent), Text5FontName(notationFont), m_host(host)
{
    setObjectName(QStringLiteral("FrmKorva"));
    setWindowTitle(CreatingCaption);
    setModal(true);
    buildDesign();

    // A single shot of 1 ms puts the run into the event loop, so it begins only after the code
    // that started the timer has returned. The timer is set up here, not started.
    Timer2.setSingleShot(true);
    Timer2.setInterval(1);
    connect(&Timer2, &QTimer::timeout, this, &FrmKorva::Timer2_Timer);
    Timer1.setSingleShot(true);
    Timer1.setInterval(1);
}

FrmKorva::~FrmKorva() = default;

void FrmKorva::buildDesign()
{
    // Sizes and places in twips, as the design gives them.
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(px(6390), px(3135));

    Pic1 = new QWidget(this);
    Pic1->setObjectName(QStringLiteral("Pic1"));
    place(Pic1, 0, 40, 6375, 3135);

    Frame3 = new QGroupBox(QStringLiteral(" Creating Chord Notation "), Pic1);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    place(Frame3, 120, 0, 6135, 2170);

    Pic2 = new QWidget(Frame3);
    Pic2->setObjectName(QStringLiteral("Pic2"));
    place(Pic2, 160, 240, 5895, 1800);

    Label2 = label(Pic2, "Label2",
                   QStringLiteral("Researched Items                  Found Chords"
                                  "                       Not Found"),
                   0, 0, 5895);
    Label2->hide();

    List2 = chordList(Pic2, "List2", 0, QColor(Qt::black));
    List3 = chordList(Pic2, "List3", 1920, kv::chords::ChordLineColor);
    List4 = chordList(Pic2, "List4", 3845, ColorFromBGR(0x404040));

    // The captions and counts from here on start at 1955 or lower, below Pic2's height of 1800, so
    // they are clipped until showResult() makes Pic2 2650 high.
    Label7 = label(Pic2, "Label7", QStringLiteral("Researched Items:"), 0, 1955, 1800);
    Label8 = label(Pic2, "Label8", QStringLiteral("Found Chords:"), 0, 2210, 1800);
    Label9 = label(Pic2, "Label9", QStringLiteral("Not Found:"), 0, 2445, 1800);
    Label10 = label(Pic2, "Label10", QStringLiteral("0"), 1860, 1955, 900);
    Label10b = label(Pic2, "Label10b", QStringLiteral("0"), 1860, 2210, 900);
    Label12 = label(Pic2, "Label12", QStringLiteral("0"), 1860, 2445, 900);

    Frame2 = new QGroupBox(QStringLiteral(" Progress "), Pic1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    place(Frame2, 120, 2280, 6135, 740);

    // A child of Pic1, not of Frame2, though it is drawn inside that frame. It is created after
    // Frame2 so that it lies above it, and hiding Frame2 does not hide it.
    ProgressBar3 = new QProgressBar(Pic1);
    ProgressBar3->setObjectName(QStringLiteral("ProgressBar3"));
    ProgressBar3->setRange(0, 100);
    ProgressBar3->setValue(0);
    ProgressBar3->setTextVisible(false);
    place(ProgressBar3, 240, 2580, 5850, 225);
    ProgressBar3->hide();

    Command2 = new QPushButton(QStringLiteral("Ok"), Frame3);
    Command2->setObjectName(QStringLiteral("Command2"));
    // At 2450 the button lies below Frame3's first height of 2170; showResult() has to enlarge the
    // frame as well as show the button.
    place(Command2, 4590, 2450, 1455, 375);
    Command2->hide();
    connect(Command2, &QPushButton::clicked, this, &FrmKorva::Command2_Click);

    // The key change's progress panel, hidden at design.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    place(Picture1, 0, 0, 5650, 855);
    Frame1 = new QGroupBox(Picture1);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, 120, 0, 3975, 615);
    ProgressBar2 = new QProgressBar(Frame1);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setRange(0, 100);
    ProgressBar2->setValue(0);
    ProgressBar2->setTextVisible(false);
    place(ProgressBar2, 140, 240, 3680, 230);
    Picture1->hide();

    // Hidden workers.
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->hide();
    RichTextBox1 = new RichTextBox(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setUndoRedoEnabled(false);
    // No width of its own: TakeDocument gives it the document's.
    RichTextBox1->setWrapWidth(0);
    RichTextBox1->hide();
    // Connected last, so that no change signalled during the set-up above reaches the slot.
    connect(RichTextBox1, &RichTextBox::Change, this, &FrmKorva::RichTextBox1_Change);
}

void FrmKorva::Timer2_Timer()
{
    // The job runs once, in the first tick.
    Timer2.stop();
    if (m_ran)
        return;
    // Set before the run, so a tick that arrives while CreateNotation() is still busy, say behind
    // a message box, cannot start a second one. It stays set after a failure: the dialog is
    // rejected and not tried again.
    m_ran = true;
    if (!CreateNotation()) {
        reject();
        return;
    }
    setWindowTitle(ResultCaption);
    emit resultShown();
}

namespace {

// The document box shows the hourglass while the run lasts, whatever happens on the way.
class BusyPointer
{
public:
    explicit BusyPointer(QWidget *w) : m_w(w) { m_w->setCursor(Qt::WaitCursor); }
    ~BusyPointer() { m_w->unsetCursor(); }

private:
    QWidget *m_w;
};

// Replaces a box's content without laying the new text out on the spot. While its document
// has no page size Qt does not lay it out, so the caret goes back to the start without the
// layout being asked where the old caret and selection stood; once the size is back Qt lays
// the text out in steps, the part in view first.
template<typename Write>
void replaceContent(RichTextBox &box, Write write)
{
    QTextDocument &d = *box.document();
    // Kept so that the new text breaks at the width the box had before the write.
    const QSizeF page = d.pageSize();
    d.setPageSize(QSizeF(0, 0));
    write(d);
    box.setSelStart(0);
    d.setPageSize(page);
}

} // namespace

// Whatever can make the run return false comes before the first replaceContent(), so a failed run
// leaves the document, the key change's boxes and the result lists untouched. The caret and the
// clipboard are reset before that point, on a failed run too.
bool FrmKorva::CreateNotation()
{
    RichTextBox &doc = m_host.documentBox();
    ProgressBar3->show();
    doc.setSelStart(0);
    QApplication::clipboard()->clear();
    Pic1->move(0, px(50));
    // Lives until the function returns, so each early return below also takes the hourglass away.
    BusyPointer busy(doc.viewport());

    kv::platform::Recordset *table = m_host.chordTable();
    if (!table) {
        m_host.dialogService().messageBox(
            QStringLiteral("The chord database could not be opened, so no chord can be looked "
                           "up. The document is left as it was.\r\n")
                + m_host.chordTableError(),
            MsgButtons::OK, MsgIcon::Exclamation, AppTitle);
        return false;
    }
    kv::chords::RecordsetLookup lookup(*table);
    kv::chords::NotationOptions options;
    options.notationFont = Text5FontName;
    {
        // The panel is closed meanwhile: it shows the first record again at the end.
        const QSignalBlocker quiet(table);
        // The lookup moves the table's current record for the chords it searches. The signal
        // blocker ends with this block, so the moveFirst() that follows on both the failing and
        // the successful path is signalled again.
        m_result = kv::chords::createNotation(*doc.document(), lookup, options);
    }
    ProgressBar3->setValue(50);
    if (!m_result.ok) {
        table->moveFirst();
        m_host.dialogService().messageBox(
            QStringLiteral("The chord database could not be read, so no chord could be looked "
                           "up. The document is left as it was.\r\n")
                + m_result.error,
            MsgButtons::OK, MsgIcon::Exclamation, AppTitle);
        return false;
    }
    ProgressBar3->setValue(100);

    // The notation replaces the document in one edit; the not-found chords are marked in it.
    replaceContent(doc, [&](QTextDocument &d) { kv::chords::writeNotation(d, m_result); });

    // Kept for the key change: the text, at the document's width, and the diagrams.
    RichTextBox &text = m_host.notationTextBox();
    // Read after the document's replaceContent() has put the page size back, because the page
    // width is zero during the write. Any fraction of a pixel is cut off.
    text.setWrapWidth(int(doc.document()->textWidth()));
    replaceContent(text,
                [&](QTextDocument &d) { kv::chords::writeNotationText(d, m_result); });
    replaceContent(m_host.diagramRunBox(),
                [&](QTextDocument &d) { kv::chords::writeDiagramRun(d, m_result); });

    List1->clear();
    List1->addItems(m_result.chords);
    // Without a current row, cmdMoveDown_Click() would do nothing, so the walk through the chords
    // needs this start.
    if (List1->count() > 0)
        List1->setCurrentRow(0);
    // These three lists are appended to without being cleared, which relies on the run happening
    // once per window.
    List2->addItems(m_result.researched);
    List3->addItems(m_result.found);
    List4->addItems(m_result.notFound);
    // The counts are read from the lists, so the lists must be filled first. Found and not found
    // need not add up to researched, since bracket and slash tokens are left out of the latter
    // list: 10 researched with one such token may give 7 found and 2 not found.
    Label10->setText(researchedCount());
    Label10b->setText(foundCount());
    Label12->setText(notFoundCount());

    showResult();
    table->moveFirst();
    // Reached only with the notation in place, so a failed run neither calls for a backup nor
    // marks the document modified.
    m_host.Backup();
    m_host.setModifiedFlag(true);
    // With no chord found the commands are left in the state they had; they are not switched off
    // here.
    if (!m_result.found.isEmpty())
        m_host.SetKeyChangeCommands(true);
    return true;
}

// Turns the progress view into the result view. Frame3 grows from 2170 to 2970 and would run into
// Frame2, which starts at 2280, so that frame and its bar are hidden.
void FrmKorva::showResult()
{
    Frame2->hide();
    const QColor tip = QApplication::palette().color(QPalette::ToolTipBase);
    for (QListWidget *list : {List2, List3, List4}) {
        // Changes a copy of the list's own palette, which keeps the text colour chordList() gave
        // it.
        QPalette pal = list->palette();
        pal.setColor(QPalette::Base, tip);
        list->setPalette(pal);
    }
    Frame3->resize(Frame3->width(), px(2970));
    Pic2->resize(Pic2->width(), px(2650));
    Label2->show();
    Frame3->setTitle(QStringLiteral(" Result "));
    Command2->show();
    ProgressBar3->hide();
}

QString FrmKorva::researchedCount() const { return QString::number(List2->count()); }
QString FrmKorva::foundCount() const { return QString::number(List3->count()); }
QString FrmKorva::notFoundCount() const { return QString::number(List4->count()); }

// Closes the window as accepted, whereas a failed run ends in reject(), so the dialog's result
// tells the two apart.
void FrmKorva::Command2_Click()
{
    ProgressBar2->setValue(0);
    accept();
}

void FrmKorva::stepProgress()
{
    // Wraps round without showing 0: 99 goes to 100, and 100 goes to 1.
    if (ProgressBar3->value() >= 100)
        ProgressBar3->setValue(0);
    ProgressBar3->setValue(ProgressBar3->value() + 1);
}

void FrmKorva::Cmd1_Click()
{
    RTB2 = kv::chords::normaliseOnce(Rb1);
}

// Mode 2 counts the selection, any other value the whole text. Words are distinct within one call
// only: TargetList is not cleared, so a second call can add the same words again. A null
// TargetList just counts, and an empty text gives -1 and adds nothing.
int FrmKorva::CountWords(int countmodus, const RichTextBox &rtBox, bool BuildList,
                         QListWidget *TargetList, int SizeLimit)
{
    const QString text = countmodus == 2 ? rtBox.SelText() : rtBox.Text();
    QStringList words;
    const int n = kv::chords::CountWords(text, BuildList, &words, SizeLimit);
    if (TargetList)
        TargetList->addItems(words);
    return n;
}

// Stops at the last row instead of wrapping: with three rows the current row goes 0, 1, 2 and
// stays at 2. An empty list or one without a current row is left alone.
void FrmKorva::cmdMoveDown_Click(QListWidget &lstMove)
{
    const int row = lstMove.currentRow();
    if (row >= 0 && row + 1 < lstMove.count())
        lstMove.setCurrentRow(row + 1);
}

// Despite its name this steps down List1, to the next distinct chord.
void FrmKorva::Up_Click()
{
    cmdMoveDown_Click(*List1);
}

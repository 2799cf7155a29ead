/*
 * Shows the find-and-replace window and passes its clicks to a FindEngine it holds as a member.
 * The engine keeps the search position and both histories; the window supplies the texts and
 * options, read afresh at each click. An edit of the find text goes back to the engine, which
 * restarts the search and tells whether the three search buttons apply. When a history grows, the
 * engine signals and the drop-down lists catch up.
 */
#include "frmfind.h"

#include "twipscolor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

// The engine is a member and also a child of the dialog. Members are destroyed before the QObject
// base deletes its children, so the engine has left the child list by then and is not deleted
// twice.
frmFind::frmFind(QWidget *owner, RichTextBox *box, std::function<void()> backup,
                 DialogService *dialogs)
    : QDialog(owner), m_engine(box, std::move(backup), dialogs, this)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral(" Find and Replace"));
    setModal(false);
    setFixedSize(TwipsToPixels(0, 0, 6990, 2490).size());
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(TwipsToPixels(120, 30, 6750, 2340));
    Findme = new QComboBox(Frame1);
    Findme->setObjectName(QStringLiteral("Findme"));
    Findme->setGeometry(TwipsToPixels(1320, 300, 5220, 315));
    Replaceme = new QComboBox(Frame1);
    Replaceme->setObjectName(QStringLiteral("Replaceme"));
    Replaceme->setGeometry(TwipsToPixels(1320, 760, 5220, 315));
    for (QComboBox *combo : {Findme, Replaceme}) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert); // the histories follow their own rule
        combo->setMaxVisibleItems(12);
    }
    ChCase = new QCheckBox(QStringLiteral("Match Case"), Frame1);
    ChCase->setObjectName(QStringLiteral("ChCase"));
    ChCase->setGeometry(TwipsToPixels(220, 1820, 1150, 255));
    ChWord = new QCheckBox(QStringLiteral("Match whole word only"), Frame1);
    ChWord->setObjectName(QStringLiteral("ChWord"));
    ChWord->setGeometry(TwipsToPixels(220, 1380, 1930, 255));
    Picture1 = new QWidget(Frame1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(TwipsToPixels(240, 390, 1000, 700));
    Label1 = new QLabel(QStringLiteral("Find what:"), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsToPixels(0, 0, 735, 195));
    Label2 = new QLabel(QStringLiteral("Replace with:"), Picture1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(TwipsToPixels(0, 450, 975, 195));

    // The design's sizes fit its own font; texts in the font here take what they need, and
    // the two lists start after the longer label, keeping their right edge.
    for (QCheckBox *box : {ChCase, ChWord})
        box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
    // With Picture1 at x 16 and 67 wide, a label needing 80 and lists at x 88, 348 wide: labels
    // becomes 80 and listsLeft max(88, 16 + 80 + 6) = 102. The lists shrink to 88 + 348 - 102 =
    // 334, so they still end at 436.
    int labels = Picture1->width();
    for (QLabel *label : {Label1, Label2}) {
        label->resize(std::max(label->width(), label->sizeHint().width()),
                      std::max(label->height(), label->sizeHint().height()));
        labels = std::max(labels, label->width());
    }
    // A child widget is clipped to its parent, so the holder must grow with the wider label.
    Picture1->resize(labels, Picture1->height());
    const int listsLeft = std::max(Findme->x(), Picture1->x() + labels + 6);
    for (QComboBox *combo : {Findme, Replaceme})
        combo->setGeometry(listsLeft, combo->y(), combo->x() + combo->width() - listsLeft,
                           combo->height());

    // The buttons are children of the dialog, not of Frame1, so their positions count from the
    // dialog's corner. Being created after the frame, they lie above it.
    auto button = [this](const char *name, const char *caption, const QRect &where) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(where);
        // In a dialog, push buttons are auto-default unless told otherwise, and Enter in a list's
        // edit field would click one.
        b->setAutoDefault(false);
        return b;
    };
    cmdFindNext = button("cmdFindNext", "Find Next", TwipsToPixels(3360, 1300, 1570, 370));
    cmdReplace = button("cmdReplace", "Replace", TwipsToPixels(3360, 1800, 1570, 370));
    cmdReplaceAll = button("cmdReplaceAll", "Replace All", TwipsToPixels(5050, 1300, 1570, 370));
    cmdCancel = button("cmdCancel", "Exit", TwipsToPixels(5050, 1800, 1570, 370));
    for (QPushButton *b : {cmdFindNext, cmdReplace, cmdReplaceAll})
        b->setEnabled(false);

    // Each call places its second widget right after its first, so the calls must follow the chain
    // in order.
    QWidget::setTabOrder(cmdFindNext, cmdReplace);
    QWidget::setTabOrder(cmdReplace, cmdReplaceAll);
    QWidget::setTabOrder(cmdReplaceAll, cmdCancel);
    QWidget::setTabOrder(cmdCancel, Findme);
    QWidget::setTabOrder(Findme, Replaceme);
    QWidget::setTabOrder(Replaceme, ChCase);
    QWidget::setTabOrder(ChCase, ChWord);

    connect(Findme, &QComboBox::editTextChanged, this, &frmFind::Findme_Change);
    connect(cmdFindNext, &QPushButton::clicked, this, &frmFind::cmdFindNext_Click);
    connect(cmdReplace, &QPushButton::clicked, this, &frmFind::cmdReplace_Click);
    connect(cmdReplaceAll, &QPushButton::clicked, this, &frmFind::cmdReplaceAll_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFind::cmdCancel_Click);
    // Runs synchronously inside the engine's Add...History calls, so in findNext the lists are
    // updated before the search itself.
    connect(&m_engine, &FindEngine::historyChanged, this, &frmFind::syncHistories);
    Form_Initialize();
}

void frmFind::Form_Initialize()
{
    // The platform style is used as it is; there is no theme to apply.
}

// Both boxes ticked give 2 | 4 = 6. Ticking a box does not reset the search position; a Replace
// All keeps the options it started with.
int frmFind::currentOptions() const
{
    return FindEngine::options(ChWord->isChecked(), ChCase->isChecked());
}

void frmFind::syncHistories()
{
    // The lists only grow: new entries go at the end, the text being edited stays.
    auto sync = [](QComboBox *combo, const QStringList &entries) {
        const QString text = combo->currentText();
        // Adding the first item to an empty list changes its edit text. Unblocked, that would
        // reach Findme_Change and set SearchStart back to 0 in the middle of a find or replace.
        const bool blocked = combo->blockSignals(true);
        // The count doubles as the index of the first entry not yet shown: 3 items against 4
        // entries adds only entry 3. This holds while nothing else inserts into the lists.
        for (int i = combo->count(); i < entries.size(); ++i)
            combo->addItem(entries.at(i));
        combo->setEditText(text);
        combo->blockSignals(blocked);
    };
    sync(Findme, m_engine.findHistory());
    sync(Replaceme, m_engine.replaceHistory());
}

void frmFind::Findme_Change()
{
    // Sets SearchStart to 0 even when the text is blank and the buttons go off.
    const bool usable = m_engine.findTextChanged(Findme->currentText());
    for (QPushButton *b : {cmdFindNext, cmdReplace, cmdReplaceAll})
        b->setEnabled(usable);
}

void frmFind::setFindText(const QString &text)
{
    // The signal comes only when the text differs; then Findme_Change runs twice, the second time
    // with the same result.
    Findme->setEditText(text);
    Findme_Change(); // also when the text was already there
}

void frmFind::cmdFindNext_Click()
{
    m_engine.findNext(Findme->currentText(), currentOptions());
    // A hit leaves the position past the match: 3 characters found at 4 give 7. A miss leaves 0.
    if (m_engine.SearchStart > 0)
        cmdReplace->setEnabled(true);
}

void frmFind::cmdReplace_Click()
{
    m_engine.replace(Findme->currentText(), Replaceme->currentText(), currentOptions());
}

void frmFind::cmdReplaceAll_Click()
{
    // Returns once the run is started; the engine's timer does the replacing. A click during a run
    // changes nothing.
    m_engine.startReplaceAll(Findme->currentText(), Replaceme->currentText(), currentOptions());
}

void frmFind::cmdCancel_Click()
{
    // During a Replace All the first click only asks the run to stop and the window stays;
    // otherwise it hides.
    if (!m_engine.cancel())
        hide();
}

void frmFind::closeEvent(QCloseEvent *event)
{
    // The close is refused and the window only hidden, so its texts, histories and any run going
    // on are kept.
    event->ignore();
    hide();
}

// Form1's dictionary panel: its areas and buttons built from the design table, opening and
// closing it, the arrangement of its search area, Find Chord and the insertion of a diagram.

#include "form1.h"

#include "mainlayout.h"
#include "recordset.h"
#include "recordsetmodel.h"
#include "chordline.h"
#include "normaliser.h"
#include "richtextbox.h"
#include "talvenbutton.h"
#include "twipscolor.h"
#include "ui/form1_dictionary.inc"

#include <QAction>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>

#include <cmath>

using namespace kv::form1dictionary;

namespace {

// The size of Rb4's design font, which a diagram from the panel takes.
constexpr double DiagramInsertPointSize = 98.25;

int px(double twips)
{
    return int(std::lround(twips / TwipsPerPixel));
}

QImage pictureOf(const char *name, QSize size)
{
    const QIcon icon(QStringLiteral(":/kv/dictionary/%1.svg").arg(QLatin1String(name)));
    return icon.pixmap(size).toImage();
}

} // namespace

void Form1::buildDictionaryPanel()
{
    // The panel and its diagram area come with the chord database's buttons.
    QHash<QString, QWidget *> made;
    made.insert(QStringLiteral("Pct1"), Pct1);
    for (const Control &c : kControls) {
        const QString name = QString::fromLatin1(c.name);
        QWidget *parent = made.value(QString::fromLatin1(c.parent));
        QWidget *w = nullptr;
        switch (c.kind) {
        case Kind::Area:
            // Opaque, so that the search area covers the grid when it stands over it.
            w = new QWidget(parent);
            w->setAutoFillBackground(true);
            break;
        case Kind::Label: {
            auto *label = new QLabel(QString::fromUtf8(c.caption), parent);
            label->setAlignment(Qt::AlignCenter);
            w = label;
            break;
        }
        case Kind::Entry:
            w = new QLineEdit(parent);
            break;
        case Kind::Grid:
            w = new QTableView(parent);
            break;
        case Kind::Button:
        case Kind::PictureButton: {
            auto *b = new TalvenButton(parent, name);
            PropertyBag bag;
            bag.WriteProperty(QStringLiteral("Caption"), QString::fromUtf8(c.caption));
            if (c.kind == Kind::PictureButton && c.picture[0] != '\0') {
                const QSize size(c.pictureWidth, c.pictureHeight);
                bag.WriteProperty(QStringLiteral("Picture"), pictureOf(c.picture, size));
                bag.WriteProperty(QStringLiteral("PictureWidth"), size.width());
                bag.WriteProperty(QStringLiteral("PictureHeight"), size.height());
                bag.WriteProperty(QStringLiteral("OriginalPicSizeW"), size.width());
                bag.WriteProperty(QStringLiteral("OriginalPicSizeH"), size.height());
            }
            b->ReadProperties(bag);
            if (c.tooltip[0] != '\0')
                b->setToolTip(QString::fromUtf8(c.tooltip));
            w = b;
            break;
        }
        }
        w->setObjectName(name);
        if (c.left != Placed)
            w->setGeometry(px(c.left), px(c.top), px(c.width), px(c.height));
        w->setVisible(c.visible);
        made.insert(name, w);
    }

    Pct2 = made.value(QStringLiteral("Pct2"));
    Pct3 = made.value(QStringLiteral("Pct3"));
    Pct4 = made.value(QStringLiteral("Pct4"));
    Label1 = qobject_cast<QLabel *>(made.value(QStringLiteral("Label1")));
    Label3 = qobject_cast<QLabel *>(made.value(QStringLiteral("Label3")));
    Label5 = qobject_cast<QLabel *>(made.value(QStringLiteral("Label5")));
    TS1 = qobject_cast<QLineEdit *>(made.value(QStringLiteral("TS1")));
    dtaDel = qobject_cast<QTableView *>(made.value(QStringLiteral("dtaDel")));
    auto button = [&made](const char *name) {
        return qobject_cast<TalvenButton *>(made.value(QString::fromLatin1(name)));
    };
    Command1 = button("Command1");
    GB7 = button("GB7");
    GB8 = button("GB8");
    Gb9 = button("Gb9");
    GB10 = button("GB10");
    GB13 = button("GB13");
    GB14 = button("GB14");
    GB15 = button("GB15");

    // The grid shows the chord table; a row chosen there becomes the current record, and
    // every move of the current record shows its row.
    dtaDel->setModel(new kv::platform::RecordsetModel(
        AdoDel, {{QStringLiteral("Fname"), QStringLiteral("Chords")}, {QStringLiteral("Course"), QStringLiteral("Course")}},
        dtaDel));
    dtaDel->setSelectionBehavior(QAbstractItemView::SelectRows);
    dtaDel->setSelectionMode(QAbstractItemView::SingleSelection);
    dtaDel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One line per chord; the symbol's column wide enough for the longest, the caption's
    // column taking the rest.
    dtaDel->verticalHeader()->hide();
    dtaDel->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    dtaDel->verticalHeader()->setDefaultSectionSize(dtaDel->fontMetrics().height() + 4);
    dtaDel->setWordWrap(false);
    dtaDel->setTextElideMode(Qt::ElideRight);
    dtaDel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dtaDel->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    dtaDel->horizontalHeader()->resizeSection(0, dtaDel->fontMetrics().horizontalAdvance(QStringLiteral("M#M7/9#")) + 8);
    dtaDel->horizontalHeader()->setStretchLastSection(true);

    connect(dtaDel->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.row() != AdoDel->position())
                    AdoDel->moveTo(current.row());
            });
    connect(AdoDel, &kv::platform::Recordset::moved, this, [this] {
        if (AdoDel->hasCurrent() && dtaDel->currentIndex().row() != AdoDel->position())
            dtaDel->setCurrentIndex(dtaDel->model()->index(AdoDel->position(), 0));
    });

    void (Form1::*diagram[6])() = {&Form1::GB1_Click, &Form1::GB2_Click, &Form1::GB3_Click,
                                   &Form1::GB4_Click, &Form1::GB5_Click, &Form1::GB6_Click};
    for (int i = 0; i < 6; ++i)
        connect(GB[size_t(i)], &TalvenButton::Click, this, diagram[i]);
    connect(Command1, &TalvenButton::Click, this, &Form1::Command1_Click);
    connect(GB7, &TalvenButton::Click, this, &Form1::GB7_Click);
    connect(GB8, &TalvenButton::Click, this, &Form1::GB8_Click);
    connect(Gb9, &TalvenButton::Click, this, &Form1::Gb9_Click);
    connect(GB10, &TalvenButton::Click, this, &Form1::GB10_Click);
    connect(GB13, &TalvenButton::Click, this, &Form1::GB13_Click);
    connect(GB14, &TalvenButton::Click, this, &Form1::GB14_Click);
    connect(GB15, &TalvenButton::Click, this, &Form1::GB15_Click);
}

bool Form1::DictionaryOpen() const
{
    return Pct1 && !Pct1->isHidden();
}

void Form1::GB8_Click()
{
    Pct1->hide();
    Form_Resize();
    // Toolbar button "Dic" follows the View menu's item.
    mnuEditDic->setEnabled(true);
}

void Form1::GB13_Click()
{
    GB8_Click();
}

void Form1::GB14_Click()
{
    GB8_Click();
}

void Form1::mnuEditDic_Click()
{
    Pct1->show();
    mnuEditDic->setEnabled(false);
    Form_Resize();
}

void Form1::Gb9_Click()
{
    // The search area over the grid, its row widened by the layout.
    SearchAreaLeft = kv::layout::SearchOverGrid;
    Gb9->hide();
    GB10->show();
    Form_Resize();
}

void Form1::GB10_Click()
{
    TS1->hide();
    Command1->hide();
    SearchAreaLeft = kv::layout::SearchBesideGrid;
    Gb9->show();
    GB10->hide();
    Form_Resize();
}

void Form1::moveSearchArea(double left)
{
    SearchAreaLeft = left;
    Pct3->move(px(left), Pct3->y());
}

void Form1::GB7_Click()
{
    moveSearchArea(kv::layout::SearchOverGrid + 1);
    GB15->show();
    GB13->move(GB8->x(), GB13->y());
}

void Form1::GB15_Click()
{
    GB7->show();
    moveSearchArea(kv::layout::SearchBesideGrid + 10);
}

void Form1::Command1_Click()
{
    // The typed chord in the house spelling, as the normaliser writes it.
    TS1->setText(kv::chords::trimBlanks(kv::chords::normaliseOnce(TS1->text())).toString());
    const QString chord = TS1->text();
    if (chord.isEmpty())
        return;
    FindChordInDictionary(chord);
}

void Form1::FindChordInDictionary(const QString &chord)
{
    if (!AdoDel || !AdoDel->isOpen()) {
        dlg().messageBox(QStringLiteral("The chord database could not be opened, so no chord can "
                                        "be looked up.\r\n")
                             + ChordDatabaseError,
                         MsgButtons::OK, MsgIcon::Exclamation, AppTitle);
        return;
    }
    // The search runs over the whole table from its first record; the panel changes only
    // when a record is found, so a chord that is not there leaves it as it was.
    {
        const QSignalBlocker quiet(AdoDel);
        AdoDel->moveFirst();
    }
    if (!AdoDel->findFname(chord.toUpper()))
        dlg().messageBox(QStringLiteral("Chord Not Found"), MsgButtons::OK, MsgIcon::Information,
                         QStringLiteral(" Korvella Database          "));
}

void Form1::GB1_Click()
{
    InsertDiagramGlyph(GB1);
}

void Form1::GB2_Click()
{
    InsertDiagramGlyph(GB2);
}

void Form1::GB3_Click()
{
    InsertDiagramGlyph(GB3);
}

void Form1::GB4_Click()
{
    InsertDiagramGlyph(GB4);
}

void Form1::GB5_Click()
{
    InsertDiagramGlyph(GB5);
}

void Form1::GB6_Click()
{
    InsertDiagramGlyph(GB6);
}

void Form1::InsertDiagramGlyph(TalvenButton *button)
{
    const QString caption = button->Caption();
    if (caption.isEmpty())
        return;
    // The diagram is formatted in Rb4, in the current record's font at Rb4's size, and goes
    // into the document as RTF in place of its selection.
    Rb4->setText(caption.left(1));
    Rb4->setSelStart(0);
    Rb4->setSelLength(1);
    Rb4->setSelColor(QColor(0, 0, 255));
    Rb4->setSelFontName(GB1->Font()->Name());
    Rb4->setSelFontSize(DiagramInsertPointSize);
    rtftext->setSelRTF(Rb4->SelRTF());
    Backup1();
}

// Form1's key change commands: a half step down or up, and the choice between sharps and
// flats for the new notes. The work runs in the chord worker window.

#include "form1.h"

#include "form2.h"
#include "frmkorva.h"
#include "twipscolor.h"

#include <QAction>

namespace {

// The captions of the two spelling items: the chosen one is marked ">>".
const QString SharpsChosen = QStringLiteral(">>    Use Sharps");
const QString SharpsNotChosen = QStringLiteral("        Use Sharps");
const QString FlatsChosen = QStringLiteral(">>    Use Flats");
const QString FlatsNotChosen = QStringLiteral("         Use Flats");

// The key change's window is 4290 twips wide and as high as Form2, so that only its
// progress panel is in view. Both have the same frame, so the client areas match.
constexpr int KeyChangeWindowWidth = 4290;

} // namespace

void Form1::mnuDwn_Click()
{
    frmKorva().T8 = QStringLiteral("1");
    if (Free())
        Backup2();
}

void Form1::mnuUp_Click()
{
    frmKorva().T8 = QStringLiteral("2");
    if (Free())
        Backup2();
}

bool Form1::Free()
{
    FrmKorva &w = frmKorva();
    w.resize(TwipsToPixels(KeyChangeWindowWidth), TwipsToPixels(Form2::ClientHeightTwips));
    w.Picture1->show();
    // Toolbar buttons 28 and 29 follow these two items.
    mnuDwn->setEnabled(false);
    mnuUp->setEnabled(false);
    w.setWindowTitle(QStringLiteral(" Changing the Key"));
    connect(&w.Timer1, &QTimer::timeout, &w, &FrmKorva::Timer1_Timer, Qt::UniqueConnection);
    w.Timer1.start();
    w.exec();
    const bool changed = w.keyChanged();
    UnloadFrmKorva();
    return changed;
}

void Form1::setSpellingCaptions(const QString &sharps, const QString &flats)
{
    mnuSus->setText(sharps);
    mnuBem->setText(flats);
    if (QAction *item = TB_ButtonMenuItem(QStringLiteral("Sus")))
        item->setText(sharps);
    if (QAction *item = TB_ButtonMenuItem(QStringLiteral("Bem")))
        item->setText(flats);
}

void Form1::mnuSus_Click()
{
    setSpellingCaptions(SharpsChosen, FlatsNotChosen);
    Opt1 = true;
    Opt2 = false;
}

void Form1::mnuBem_Click()
{
    setSpellingCaptions(SharpsNotChosen, FlatsChosen);
    Opt2 = true;
    Opt1 = false;
}

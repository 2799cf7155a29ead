// Form1's about box and guitar tuner.

#include "form1.h"

#include "frmabout.h"
#include "frmsong.h"

void Form1::mnuFileAbout_Click()
{
    GB8_Click();
    Label6 = QStringLiteral("1");
    frmAbout about(nullptr, &dlg());
    about.exec();
}

void Form1::mnuDps_Click()
{
    GB13_Click();
    Label6 = QStringLiteral("0");
    // A new tuner window each time: it lists the tuning notes with the first one chosen.
    FrmSong tuner(Label6 == QLatin1String("1") ? FrmSong::AboutSong : FrmSong::TuningNotes,
                  nullptr, &dlg());
    tuner.exec();
}

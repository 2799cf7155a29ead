// Form1's fingering change (Ctrl+D): the selected diagram becomes the chord's next fingering.

#include "form1.h"

#include "fingering.h"
#include "richtextbox.h"

using kv::chords::FingeringCycle;

void Form1::mnuChDigt_Click()
{
    const int start = rtftext->SelStart();
    const bool one = rtftext->SelLength() == 1;
    const QString glyph = one ? rtftext->SelText() : QString();
    const QString font = one ? rtftext->SelFontName().toString() : QString();

    FingeringCycle cycle;
    cycle.setPosition(List1);
    const FingeringCycle::Step step = cycle.next(glyph, font);
    List1 = cycle.position();

    switch (step.outcome) {
    case FingeringCycle::Outcome::NoDiagram:
        dlg().messageBox(QStringLiteral("Select a Chord in the Document and Type Ctlr+D          "),
                         MsgButtons::OK, MsgIcon::Information, AppTitle);
        rtftext->setSelStart(start);
        return;
    case FingeringCycle::Outcome::Unchanged:
        return;
    case FingeringCycle::Outcome::NotInTable:
        // The diagram stays selected, as it was.
        dlg().messageBox(QStringLiteral("This diagram is not in the table of fingerings, so its "
                                        "fingering cannot be changed."),
                         MsgButtons::OK, MsgIcon::Information, AppTitle);
        return;
    case FingeringCycle::Outcome::Replaced:
        break;
    }
    // The new glyph takes every attribute of the one it replaces; it is selected, ready for
    // the next Ctrl+D. No clipboard on the way.
    rtftext->setSelText(QString(step.glyph));
    rtftext->setSelStart(start);
    rtftext->setSelLength(1);
    Backup1();
}

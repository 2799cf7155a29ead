// The work box of the chord worker: the copy of the document, its line cursor and the line
// state that every cursor move and every change of the box refreshes.

#include "frmkorva.h"

#include "chordline.h"
#include "editlines.h"
#include "notation.h"
#include "richtextbox.h"

#include <QListWidget>
#include <QTextDocument>

void FrmKorva::TakeDocument()
{
    RichTextBox &doc = host().documentBox();
    // The work box breaks its lines where the document's lines break.
    RichTextBox1->setWrapWidth(int(doc.document()->textWidth()));
    RichTextBox1->setTextRTF(doc.TextRTF());
    RichTextBox1->setSelStart(RichTextBox1->Text().size());
    RichTextBox1->setSelText(QStringLiteral("\r\n"));
}

void FrmKorva::SplitLines()
{
    QStringList lines = kv::chords::takeLines(*RichTextBox1->document());
    // The empty line after the CR LF that TakeDocument added is not a line of the song.
    if (!lines.isEmpty())
        lines.removeLast();
    List1->clear();
    List1->addItems(lines);
}

void FrmKorva::RichTextBox1_Change()
{
    const int c = RichTextBox1->SelStart();
    Text1 = QString::number(GetLineCount(*RichTextBox1));
    Text2 = QString::number(GetLineFromChar(*RichTextBox1, c) + 1);
    const int length = GetLineLength(*RichTextBox1, c);
    Text3 = QString::number(length);
    Text4 = GetLineText(*RichTextBox1, c, true);
    Text4_Change();
    RichTextBox1->setSelStart(c);
    RichTextBox1->setSelLength(length);
}

void FrmKorva::Text4_Change()
{
    Lb6 = int(kv::chords::chordAlphabetCount(Text4));
    Lb1 = int(Text4.size());
}

void FrmKorva::InicioDoText_Click()
{
    RichTextBox1->setSelStart(0);
    RichTextBox1_Change();
}

void FrmKorva::IrParaEnd_Click()
{
    if (RichTextBox1->Text().isEmpty())
        RichTextBox1->setText(QStringLiteral(" "));
    RichTextBox1->setSelStart(RichTextBox1->Text().size());
    RichTextBox1_Change();
}

void FrmKorva::IrParaLine_Click()
{
    const int target = Text5.toInt();
    if (target == Text1.toInt() + 1)
        return;
    // Line 0 stands for the caret's own line, as the edit control's line index takes -1.
    const int line = target >= 1 ? target - 1 : RichTextBox1->LineFromChar(-1);
    const int index = RichTextBox1->LineIndex(line);
    if (index < 0)
        return;
    RichTextBox1->setSelStart(index);
    RichTextBox1_Change();
}

void FrmKorva::EnsureLineBreak()
{
    // Each pass removes one line break or ends the work; the text's length bounds it.
    for (qsizetype pass = RichTextBox1->Text().size() + 2; pass > 0; --pass) {
        IrParaEnd_Click();
        if (Text3.toInt() > 0) {
            AppendNewLine();
            return;
        }
        BackScp();
    }
}

void FrmKorva::AppendNewLine()
{
    RichTextBox1->setText(RichTextBox1->Text() + QStringLiteral("\r\n"));
    RichTextBox1->setSelStart(RichTextBox1->Text().size());
}

void FrmKorva::BackScp()
{
    QString text = RichTextBox1->Text();
    if (!text.isEmpty()) {
        text.chop(text.endsWith(QStringLiteral("\r\n")) ? 2 : 1);
        RichTextBox1->setText(text);
    }
    RichTextBox1->setSelStart(RichTextBox1->Text().size());
}

#pragma once
// FrmKorva: the chord worker window. Shown modally, it does one job in the first tick of a
// one-shot timer: Create Chord Notation (Timer2) shows its progress and then its result
// (the researched, found and not-found chords and their counts) until "Ok".
//
// Members are defined in one file per concern: frmkorva.cpp (the window, its design, the
// run and its result view), frmkorva_scanner.cpp (the work box, its line cursor and the
// document copy). Further jobs of the window add a file of their own.

#include "notation.h"
#include "workerhost.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTimer>

class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class RichTextBox;

class FrmKorva : public QDialog
{
    Q_OBJECT
public:
    static inline const QString CreatingCaption =
        QStringLiteral(" Korvella - Creating Chord Notation");
    static inline const QString ResultCaption = QStringLiteral(" Korvella - Result");

    // notationFont: the font the notation is set in (NotationFont).
    FrmKorva(WorkerHost &host, const QString &notationFont, QWidget *parent = nullptr);
    ~FrmKorva() override;

    // --- Create Chord Notation ---
    void Timer2_Timer();
    // The run; false when it could not be done (the document is then as it was).
    bool CreateNotation();
    void Command2_Click();           // "Ok"
    const kv::chords::NotationResult &result() const { return m_result; }
    // The counts as the result view shows them.
    QString researchedCount() const;
    QString foundCount() const;
    QString notFoundCount() const;

    // The normaliser's boxes: input Rb1, output RTB2 (the dictionary's Find Chord uses them).
    QString Rb1;
    QString RTB2;
    void Cmd1_Click();

    // Counts the words of the box's whole text (countmodus 1) or its selection (2) and
    // lists them in TargetList (see kv::chords::CountWords).
    int CountWords(int countmodus, const RichTextBox &rtBox, bool BuildList,
                   QListWidget *TargetList = nullptr, int SizeLimit = 0);

    // Selects the item after the current one of the list, if there is one.
    static void cmdMoveDown_Click(QListWidget &lstMove);
    void Up_Click();

    // --- the work box and its line cursor ---
    // Copies the document into the work box at the document's width, then CR LF.
    void TakeDocument();
    // The work box's lines but its empty last one, into List1: diagrams blanked, TABs
    // expanded.
    void SplitLines();
    void InicioDoText_Click();
    void IrParaEnd_Click();
    void IrParaLine_Click();
    void RichTextBox1_Change();
    void Text4_Change();
    void EnsureLineBreak();
    void AppendNewLine();
    void BackScp();

    RichTextBox *RichTextBox1 = nullptr; // the work box (hidden)
    // Line state of the work box's caret line, numbers as their text.
    QString Text1;                       // line count
    QString Text2;                       // caret line (1 based)
    QString Text3;                       // caret line length
    QString Text4;                       // caret line text, trimmed
    QString Text5 = QStringLiteral("1"); // target line of the next move
    QString Text6;                       // line count before the split
    int Lb1 = 0;                         // length of Text4
    int Lb6 = 0;                         // its ChordAlphabet members
    bool isChordLine() const { return Lb6 == Lb1; }
    // NotationFont travels as Text5's font name.
    QString Text5FontName;

    // --- the design ---
    QWidget *Pic1 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QWidget *Pic2 = nullptr;
    QLabel *Label2 = nullptr;
    QListWidget *List1 = nullptr;        // hidden: the lines, then the distinct chords
    QListWidget *List2 = nullptr;        // researched items
    QListWidget *List3 = nullptr;        // found chords
    QListWidget *List4 = nullptr;        // not found
    QLabel *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr;
    QLabel *Label10 = nullptr, *Label10b = nullptr, *Label12 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QProgressBar *ProgressBar3 = nullptr;
    QPushButton *Command2 = nullptr;
    QTimer Timer2;                       // 1 ms, one shot, disabled at design

    // --- the key change (frmkorva_keychange.cpp) ---
    // The whole run, in Timer1's one tick: the last notation a half step in T8's direction.
    void Timer1_Timer();
    void Command6_Click();
    // Whether the run changed the key (false: everything is as it was).
    bool keyChanged() const { return m_keyChanged; }

    // The key change's part of the design: its timer, direction and progress panel.
    QTimer Timer1;                       // 1 ms, one shot, disabled at design
    QString T8 = QStringLiteral("0");    // KeyDirection
    QWidget *Picture1 = nullptr;         // progress panel, hidden at design
    QGroupBox *Frame1 = nullptr;
    QProgressBar *ProgressBar2 = nullptr;

signals:
    // The result view is shown (end of a Create Chord Notation run).
    void resultShown();

protected:
    WorkerHost &host() const { return m_host; }
    // One step of ProgressBar3, back to 0 from 100.
    void stepProgress();

private:
    void buildDesign();
    void showResult();

    WorkerHost &m_host;
    kv::chords::NotationResult m_result;
    bool m_ran = false;
    bool m_keyChanged = false;
};
